// SPDX-License-Identifier: MIT
#include "dock/window/MinimizedFanController.h"

#include "look/DesktopAppearance.h"
#include "look/DesktopStyle.h"
#include "dock/services/MinimizedFan.h"
#include "dock/view/DockLabelTag.h"
#include "dock/view/MinimizedFanView.h"
#include "ui/DockPanel.h"
#include "platform/input/FakeGlobalMouseMonitor.h"
#include "support/FakeSleeper.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace brivel::test {
namespace {

using namespace std::chrono_literals;

// Counts the keys that reach it.
class FanKeyCountingWidget final : public QWidget
{
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keys;
        event->accept();
    }
};

QList<MinimizedWindow> fanWindows(int count)
{
    QList<MinimizedWindow> windows;
    for (int i = 0; i < count; ++i)
        windows.append(MinimizedWindow{QStringLiteral("%1-%2").arg(100 + i).arg(7000 + i), 100 + i,
                                       std::nullopt, QStringLiteral("Window %1").arg(i)});
    return windows;
}

class MinimizedFanControllerTest : public ::testing::Test
{
protected:
    MinimizedFanControllerTest()
    {
        m_sleeper.setHolding(true);
        m_fan.onClose = [this] { ++m_closes; };
        m_actions.restore = [this](const MinimizedWindow &window) { m_restored.append(window.id); };
        m_actions.close = [this](const MinimizedWindow &window) { m_closed.append(window.id); };
        m_actions.isOverTrash = [](const QPointF &) { return false; };
    }

    MinimizedFanController::ViewFactory recordingView()
    {
        return [this](const MinimizedFanController::ViewSetup &setup, QWidget *panel) {
            m_setups.append(setup);
            return MinimizedFanController::plainView(setup, panel);
        };
    }

    void openWith(int windows, const QRectF &tile = kTile, const QRectF &screen = kScreen)
    {
        m_fan.open(fanWindows(windows), {}, {}, tile, screen, 60, m_actions);
    }

    static void pressOn(QWidget *widget)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(5, 5));
    }

    static void moveTo(QWidget *receiver, const QPointF &global, Qt::MouseButtons buttons = {})
    {
        QMouseEvent move(QEvent::MouseMove, receiver->mapFromGlobal(global), global, Qt::NoButton,
                         buttons, {});
        QCoreApplication::sendEvent(receiver, &move);
    }

    static constexpr QRectF kScreen{0, 0, 1000, 700};
    static constexpr QRectF kTile{400, 600, 60, 60};

    DesktopAppearance m_appearance;
    FakeSleeper m_sleeper;
    FakeGlobalMouseMonitor m_monitor;
    QList<MinimizedFanController::ViewSetup> m_setups;
    MinimizedFanController m_fan{m_appearance, m_sleeper, &m_monitor, recordingView()};
    MinimizedFanActions m_actions;
    QStringList m_restored;
    QStringList m_closed;
    int m_closes = 0;
};

TEST_F(MinimizedFanControllerTest, StandsOnTheTileWithinTheScreenAndTheRoomAbove)
{
    const double side = 60 * 0.95;
    // Four windows, four slots; seven windows, five (the chip's).
    const MinimizedFan::Extent four = MinimizedFan::extent(MinimizedFan::placements(4, side), side);
    const MinimizedFan::Extent five = MinimizedFan::extent(MinimizedFan::placements(5, side), side);
    struct Case
    {
        const char *name;
        int windows;
        QRectF tile;
        QRectF screen;
        QRectF panel; // expected, before rounding to pixels
        double baseX;
    };
    const double rowOfFour = side + side * 3 * 1.08;
    const Case cases[] = {
        {"centred on the tile", 4, kTile, kScreen,
         QRectF(430 - four.halfWidth, 600 - four.height, 2 * four.halfWidth, four.height),
         four.halfWidth},
        {"flush with the screen's right edge", 4, QRectF(930, 600, 60, 60), kScreen,
         QRectF(1000 - 2 * four.halfWidth, 600 - four.height, 2 * four.halfWidth, four.height),
         std::min(960 - (1000 - 2 * four.halfWidth), 2 * four.halfWidth - rowOfFour / 2)},
        {"flush with the screen's left edge", 7, QRectF(10, 600, 60, 60), kScreen,
         QRectF(0, 600 - five.height, 2 * five.halfWidth, five.height),
         (side + side * 4 * 1.08) / 2},
        {"only as tall as the room above", 4, QRectF(400, 140, 60, 60), QRectF(0, 40, 1000, 660),
         QRectF(430 - four.halfWidth, 40, 2 * four.halfWidth, 100), four.halfWidth},
        {"only as wide as the screen", 7, QRectF(100, 600, 60, 60), QRectF(0, 0, 300, 700),
         QRectF(0, 600 - five.height, 300, five.height), 150},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_setups.clear();
        m_fan.open(fanWindows(c.windows), {}, {}, c.tile, c.screen, 60, m_actions);
        ASSERT_TRUE(m_fan.isOpen());
        ASSERT_EQ(m_setups.size(), 1);
        const QRect panel = m_fan.panel()->geometry();
        EXPECT_NEAR(panel.left(), c.panel.left(), 0.5);
        EXPECT_NEAR(panel.left() + panel.width(), c.panel.right(), 0.5);
        EXPECT_NEAR(panel.top(), c.panel.top(), 0.5);
        EXPECT_EQ(panel.top() + panel.height(), qRound(c.tile.top())) << "stands on the tile";
        const MinimizedFanController::ViewSetup &setup = m_setups.first();
        EXPECT_DOUBLE_EQ(setup.card, side);
        EXPECT_NEAR(setup.base.x(), c.baseX, 0.5);
        EXPECT_EQ(setup.base.y(), panel.height()) << "the base lies on the panel's bottom edge";
        EXPECT_EQ(setup.model, m_fan.model());
        EXPECT_EQ(m_fan.model()->windows(), fanWindows(c.windows));
        EXPECT_EQ(m_fan.anchor(), c.tile);
        QWidget *view = m_fan.panel()->findChild<QWidget *>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->geometry(), QRect(QPoint(), panel.size())) << "the view fills the panel";
    }
    // Each open closed the fan before it.
    EXPECT_EQ(m_closes, int(std::size(cases)) - 1);
}

TEST_F(MinimizedFanControllerTest, OneCardsPanelIsWideEnoughForItsTitleTag)
{
    QList<MinimizedWindow> windows = fanWindows(1);
    windows.first().title = QStringLiteral("Quarterly report draft");
    m_fan.open(windows, {}, {}, kTile, kScreen, 60, m_actions);
    ASSERT_TRUE(m_fan.isOpen());
    const QRect panel = m_fan.panel()->geometry();
    const DockStyle &dock = m_appearance.style().dock;
    for (const QString &title : {MinimizedFanView::collectionTitle(), windows.first().title}) {
        SCOPED_TRACE(title.toStdString());
        const double tag = DockLabelTag{title, dock}.size().width();
        EXPECT_GE(panel.width(), tag + 16) << "the tag and its shadow fit";
    }
    EXPECT_NEAR(panel.center().x(), kTile.center().x(), 1) << "still centred on the tile";
    EXPECT_NEAR(m_setups.last().base.x(), panel.width() / 2.0, 1);
}

TEST_F(MinimizedFanControllerTest, ClosingTellsAtOnceAndKeepsThePanelForTheFadeOut)
{
    openWith(3);
    const QPointer<DockPanel> panel = m_fan.panel();
    const QPointer<MinimizedFanModel> model = m_fan.model();
    ASSERT_TRUE(panel && panel->isVisible());
    EXPECT_TRUE(m_monitor.isActive());

    m_fan.close();
    EXPECT_FALSE(m_fan.isOpen());
    EXPECT_EQ(m_fan.panel(), nullptr);
    EXPECT_EQ(m_fan.model(), nullptr);
    EXPECT_EQ(m_closes, 1);
    EXPECT_FALSE(m_monitor.isActive());
    ASSERT_TRUE(panel && model);
    EXPECT_TRUE(panel->isVisible()) << "the view fades out first";
    EXPECT_TRUE(model->isClosing());
    EXPECT_EQ(m_sleeper.requested(), QList<std::chrono::milliseconds>{220ms});

    m_fan.close();
    EXPECT_EQ(m_closes, 1) << "closing a closed fan tells nothing";
    m_sleeper.advance(219ms);
    EXPECT_TRUE(panel);
    m_sleeper.advance(1ms);
    EXPECT_FALSE(panel) << "gone 0.22 s later";
    EXPECT_FALSE(model);
}

TEST_F(MinimizedFanControllerTest, OpeningAgainShowsANewPanelWhileTheOldOneFades)
{
    m_fan.open({}, {}, {}, kTile, kScreen, 60, m_actions);
    EXPECT_FALSE(m_fan.isOpen());
    EXPECT_EQ(m_closes, 0) << "nothing was open";

    openWith(2);
    const QPointer<DockPanel> first = m_fan.panel();
    openWith(1);
    EXPECT_EQ(m_closes, 1);
    ASSERT_TRUE(m_fan.isOpen());
    EXPECT_NE(m_fan.panel(), first.data());
    EXPECT_TRUE(first && first->isVisible());

    m_fan.open({}, {}, {}, kTile, kScreen, 60, m_actions);
    EXPECT_FALSE(m_fan.isOpen());
    EXPECT_EQ(m_closes, 2) << "an empty list closes the open fan";
    m_sleeper.advance(220ms);
    EXPECT_FALSE(first) << "each panel goes by its own closing";
}

TEST_F(MinimizedFanControllerTest, UpdatesAndActionsKeepTheOrderAndCloseWhenNoneIsLeft)
{
    openWith(3);
    const QList<MinimizedWindow> three = fanWindows(3);
    m_fan.update({three[2], three[0], fanWindows(5)[4]});
    EXPECT_EQ(m_fan.model()->windows(), (QList<MinimizedWindow>{three[0], three[2]}))
        << "the fan's order stays; new windows are not added";

    // The view's actions reach the Dock's first, then drop the card.
    const MinimizedFanActions actions = m_setups.last().actions;
    actions.restore(three[0]);
    EXPECT_EQ(m_restored, QStringList{three[0].id});
    EXPECT_EQ(m_fan.model()->windows(), QList<MinimizedWindow>{three[2]});
    EXPECT_TRUE(m_fan.isOpen());
    actions.close(three[2]);
    EXPECT_EQ(m_closed, QStringList{three[2].id});
    EXPECT_FALSE(m_fan.isOpen()) << "the last card gone closes the fan";
    EXPECT_EQ(m_closes, 1);

    // A restore that finishes after the fan closed reaches the Dock and nothing else.
    actions.restore(three[1]);
    EXPECT_EQ(m_restored, (QStringList{three[0].id, three[1].id}));
    EXPECT_EQ(m_closes, 1);

    openWith(2);
    m_fan.update({});
    EXPECT_FALSE(m_fan.isOpen()) << "an update with none closes";
    EXPECT_EQ(m_closes, 2);
}

TEST_F(MinimizedFanControllerTest, EscapeClosesInThisAppSwallowedAndInAnyOther)
{
    FanKeyCountingWidget focused;
    openWith(2);
    QTest::keyClick(&focused, Qt::Key_A);
    EXPECT_TRUE(m_fan.isOpen());
    EXPECT_EQ(focused.keys, 1);
    QTest::keyClick(&focused, Qt::Key_Escape);
    EXPECT_FALSE(m_fan.isOpen());
    EXPECT_EQ(focused.keys, 1) << "the Escape that closed the fan does nothing else";
    QTest::keyClick(&focused, Qt::Key_Escape);
    EXPECT_EQ(focused.keys, 2) << "a closed fan takes no keys";

    openWith(2);
    m_monitor.key('a');
    EXPECT_TRUE(m_fan.isOpen());
    m_monitor.key(GlobalMouseMonitor::escapeKeysym);
    EXPECT_FALSE(m_fan.isOpen()) << "Escape in another app";
    EXPECT_EQ(m_closes, 2);
}

TEST_F(MinimizedFanControllerTest, APressOnTheDockLeavesTheFanOpenAndAPressElsewhereClosesIt)
{
    DockPanel dock;
    dock.setGeometry(100, 660, 800, 40);
    dock.show();
    QWidget other;
    auto *inner = new QWidget(&other);
    inner->resize(50, 50);
    other.setGeometry(20, 20, 100, 100);
    other.show();

    openWith(2);
    pressOn(&dock);
    pressOn(m_fan.panel());
    EXPECT_TRUE(m_fan.isOpen()) << "the Dock decides about presses on itself";
    pressOn(inner);
    EXPECT_FALSE(m_fan.isOpen());

    openWith(2);
    m_monitor.press(dock.geometry().center());
    m_monitor.press(m_fan.panel()->geometry().center());
    EXPECT_TRUE(m_fan.isOpen());
    m_monitor.press(QPoint(980, 20));
    EXPECT_FALSE(m_fan.isOpen()) << "a press in another app";
    EXPECT_EQ(m_closes, 2);
}

TEST_F(MinimizedFanControllerTest, ThePointerMayStrayFourPointsBeyondTheTileAndTheFan)
{
    openWith(3);
    const QRect panel = m_fan.panel()->geometry();
    const QPointF inTile(430, 630);
    const QPointF besideTile(kTile.right() + 4, 640); // within the slack
    const QPointF beyondTile(kTile.right() + 5, 640);
    const QPointF aboveFan(panel.center().x(), panel.top() - 4);

    for (const QPointF &at : {inTile, besideTile, aboveFan})
        moveTo(m_fan.panel(), at);
    m_monitor.move(besideTile.toPoint());
    EXPECT_TRUE(m_fan.isOpen());
    moveTo(m_fan.panel(), beyondTile, Qt::LeftButton);
    EXPECT_TRUE(m_fan.isOpen()) << "a card dragged away keeps the fan";
    moveTo(m_fan.panel(), beyondTile);
    EXPECT_FALSE(m_fan.isOpen());

    openWith(3);
    m_monitor.move(QPoint(int(kTile.right()) + 5, 640));
    EXPECT_FALSE(m_fan.isOpen()) << "the same through the screen-wide moves";
    EXPECT_EQ(m_closes, 2);
}

TEST_F(MinimizedFanControllerTest, AFadingPanelGoesWithTheController)
{
    QPointer<DockPanel> panel;
    {
        MinimizedFanController fan(m_appearance, m_sleeper);
        int closes = 0;
        fan.onClose = [&closes] { ++closes; };
        fan.open(fanWindows(1), {}, {}, kTile, kScreen, 60, m_actions);
        panel = fan.panel();
        fan.close();
        EXPECT_EQ(closes, 1);
        ASSERT_TRUE(panel);
    }
    EXPECT_FALSE(panel);
}

} // namespace
} // namespace brivel::test
