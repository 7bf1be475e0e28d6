// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopBackgroundView.h"

#include "DesktopLayerFakes.h"
#include "desktop/items/DesktopSelection.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace brivel {
namespace {

const QUrl kChosenIcon = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/chosen"));

class DesktopBackgroundViewTest : public ::testing::Test
{
protected:
    DesktopBackgroundViewTest()
    {
        grid.contentRect = QRectF(0, 0, 800, 600);
        grid.cellSize = QSizeF(100, 100);
        grid.spacing = QSizeF(4, 8);
        actions.selectionInUse = &selection;
        selection.setSelectedURLs({kChosenIcon});
        selection.setRenamingURL(kChosenIcon);
        view.resize(800, 600);
        view.setActions(&actions);
        view.setGridSource([this] { return grid; });
    }

    void mouse(QEvent::Type type, QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease
                                             ? Qt::NoButton
                                             : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, pos, view.mapToGlobal(pos), button, buttons, modifiers);
        QCoreApplication::sendEvent(&view, &event);
    }
    /// Press at (100, 100), move by `delta`, release there.
    void pressMoveRelease(QPointF delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, QPointF(100, 100), modifiers);
        mouse(QEvent::MouseMove, QPointF(100, 100) + delta, modifiers);
        mouse(QEvent::MouseButtonRelease, QPointF(100, 100) + delta, modifiers);
    }

    DesktopGridLayout grid;
    DesktopSelection selection;
    test::RecordingItemActions actions;
    DesktopBackgroundView view;
    QSignalSpy clicks{&view, &DesktopBackgroundView::wallpaperClicked};
};

TEST_F(DesktopBackgroundViewTest, AWiggleUnderFourPointsIsAClickThatDeselects)
{
    pressMoveRelease(QPointF(3, 0));
    EXPECT_TRUE(actions.marqueeSteps.isEmpty());
    EXPECT_TRUE(selection.selectedURLs().isEmpty());
    EXPECT_FALSE(selection.renamingURL().has_value()); // a rename in progress ends too
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(clicks.at(0).at(1).toBool());
    EXPECT_FALSE(clicks.at(0).at(2).toBool());
}

TEST_F(DesktopBackgroundViewTest, FourPointsStartAMarqueeFromThePreDragSelection)
{
    mouse(QEvent::MouseButtonPress, QPointF(100, 100));
    mouse(QEvent::MouseMove, QPointF(100, 104));
    mouse(QEvent::MouseMove, QPointF(60, 130));
    ASSERT_EQ(actions.marqueeBases.size(), 1); // set once, when the drag starts
    EXPECT_EQ(actions.marqueeBases.first(), QSet<QUrl>{kChosenIcon});
    ASSERT_EQ(actions.marqueeSteps.size(), 2);
    EXPECT_EQ(actions.marqueeSteps.at(0).marquee, QRectF(100, 100, 0, 4));
    EXPECT_EQ(actions.marqueeSteps.at(1).marquee, QRectF(60, 100, 40, 30));
    EXPECT_EQ(actions.marqueeSteps.at(1).mode, SelectionMode::Replace);
    EXPECT_EQ(actions.marqueeSteps.at(1).grid, grid);

    mouse(QEvent::MouseButtonRelease, QPointF(60, 130));
    EXPECT_FALSE(selection.marquee().has_value());
    EXPECT_EQ(selection.selectedURLs(), QSet<QUrl>{kChosenIcon}); // what the marquee made stays
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_TRUE(clicks.at(0).at(2).toBool());
}

TEST_F(DesktopBackgroundViewTest, ModifiersPickTheModeAndKeepTheSelectionOnAClick)
{
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        SelectionMode mode;
    } cases[] = {
        {Qt::ShiftModifier, SelectionMode::Extend},
        {Qt::ControlModifier, SelectionMode::Toggle},
        {Qt::ControlModifier | Qt::ShiftModifier, SelectionMode::Toggle},
    };
    for (const auto &c : cases) {
        actions.marqueeSteps.clear();
        clicks.clear();
        pressMoveRelease(QPointF(10, 10), c.modifiers);
        ASSERT_FALSE(actions.marqueeSteps.isEmpty());
        EXPECT_EQ(actions.marqueeSteps.last().mode, c.mode);

        clicks.clear();
        pressMoveRelease(QPointF(1, 0), c.modifiers);
        EXPECT_EQ(selection.selectedURLs(), QSet<QUrl>{kChosenIcon});
        ASSERT_EQ(clicks.size(), 1);
        EXPECT_TRUE(clicks.at(0).at(1).toBool()); // reported with modifiers
        EXPECT_FALSE(clicks.at(0).at(2).toBool());
    }
}

TEST_F(DesktopBackgroundViewTest, WithoutActionsADragDrawsNothingButStillClicks)
{
    view.setActions(nullptr);
    pressMoveRelease(QPointF(40, 40));
    EXPECT_TRUE(actions.marqueeSteps.isEmpty());
    EXPECT_EQ(selection.selectedURLs(), QSet<QUrl>{kChosenIcon});
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_FALSE(clicks.at(0).at(2).toBool());
}

TEST_F(DesktopBackgroundViewTest, ARightClickOpensTheActionsMenuForARelativePoint)
{
    QList<QPointF> asked;
    actions.extraBackgroundItems = [&asked](QPointF fraction) {
        asked.append(fraction);
        return QList<QAction *>{new QAction(QStringLiteral("Make a Wish\u2026"))};
    };
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(200, 150), QPoint(200, 150));
    QCoreApplication::sendEvent(&view, &event);
    auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr) << "the right click shows a menu";
    QStringList titles;
    for (const QAction *action : shown->actions())
        titles.append(action->text());
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("New Folder"), QString(), QStringLiteral("Clean Up"),
                           QString(), QStringLiteral("Make a Wish\u2026")}));
    EXPECT_EQ(asked, QList<QPointF>{QPointF(0.25, 0.25)});
    shown->close();

    const QPointF empty = DesktopBackgroundView::relativePoint(QPointF(3, 4), QSizeF(0, 0));
    EXPECT_TRUE(std::isfinite(empty.x()) && std::isfinite(empty.y()));
    EXPECT_EQ(empty, QPointF(3, 4));

    // Without a grid there is no menu.
    view.setGridSource({});
    EXPECT_EQ(view.contextMenu(QPointF(200, 150)), nullptr);
}

TEST(SelectionModeTest, AppliesItemsToABase)
{
    const QUrl a(QStringLiteral("file:///a")), b(QStringLiteral("file:///b")),
        c(QStringLiteral("file:///c"));
    const QSet<QUrl> base{a, b};
    const QSet<QUrl> applied{b, c};
    EXPECT_EQ(applySelectionMode(SelectionMode::Replace, base, applied), applied);
    EXPECT_EQ(applySelectionMode(SelectionMode::Extend, base, applied), (QSet<QUrl>{a, b, c}));
    EXPECT_EQ(applySelectionMode(SelectionMode::Toggle, base, applied), (QSet<QUrl>{a, c}));
}

} // namespace
} // namespace brivel
