// SPDX-License-Identifier: MIT
#include "dock/view/MinimizedFanView.h"

#include "look/DesktopStyle.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/MenuEntries.h"
#include "ViewPixels.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace brivel::test {
namespace {

using namespace std::chrono_literals;

MinimizedWindow fanViewWindow(int i)
{
    return MinimizedWindow{QStringLiteral("7-%1").arg(i), 7, std::nullopt,
                           QStringLiteral("Letter %1").arg(i)};
}

QList<MinimizedWindow> fanViewWindows(int count)
{
    QList<MinimizedWindow> windows;
    for (int i = 1; i <= count; ++i)
        windows.append(fanViewWindow(i));
    return windows;
}

// A fan of card side 100 standing on (300, 200): slot centres 108 apart at y 108.
class MinimizedFanViewTest : public ::testing::Test
{
protected:
    static constexpr double kSide = 100;

    void open(int count)
    {
        model = std::make_unique<MinimizedFanModel>(fanViewWindows(count));
        MinimizedFanActions actions;
        actions.restore = [this](const MinimizedWindow &w) { restored.append(w.id); };
        actions.close = [this](const MinimizedWindow &w) { closed.append(w.id); };
        actions.isOverTrash = [this](const QPointF &global) {
            trashAsked.append(global);
            return trash.contains(global);
        };
        view = std::make_unique<MinimizedFanView>(model.get(), QPointF(300, 200), kSide, actions,
                                                  DesktopStyle::standard(), clock, sleeper);
        view->resize(600, 200);
        view->show();
    }

    void send(QEvent::Type type, QPointF point, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, view->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &event);
    }
    void press(QPointF point)
    {
        pressed = true;
        send(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    }
    void moveTo(QPointF point)
    {
        send(QEvent::MouseMove, point, Qt::NoButton, pressed ? Qt::LeftButton : Qt::NoButton);
    }
    void release(QPointF point)
    {
        pressed = false;
        send(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    }
    void click(QPointF point)
    {
        press(point);
        release(point);
    }

    QPointF centerOf(const QString &id) const { return view->cardLook(id).value().center; }

    FakeClock clock;
    FakeSleeper sleeper{&clock};
    std::unique_ptr<MinimizedFanModel> model;
    std::unique_ptr<MinimizedFanView> view;
    QStringList restored;
    QStringList closed;
    QList<QPointF> trashAsked;
    QRectF trash;
    bool pressed = false;
};

TEST_F(MinimizedFanViewTest, ShowsFourCardsAndTheChipForTheRest)
{
    open(7);
    const std::optional<MinimizedFanChip> chip = view->chip();
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->text(), "+3");
    EXPECT_EQ(chip->toolTip(), "3 more minimized");
    EXPECT_EQ(view->chipCenter(), QPointF(300 - 216, 108));
    EXPECT_EQ(view->toolTipAt(QPointF(84, 108)), "3 more minimized");

    const QList<MinimizedFanCard> cards = view->cards();
    ASSERT_EQ(cards.size(), 4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cards[k].window, fanViewWindow(k + 1));
        EXPECT_EQ(centerOf(cards[k].window.id), QPointF(300 - 216 + 108 * (k + 1), 108));
    }
    EXPECT_EQ(view->toolTipAt(QPointF(192, 108)), "Letter 1");
    EXPECT_EQ(view->toolTipAt(QPointF(300, 190)), "");
}

TEST_F(MinimizedFanViewTest, WithoutOverflowTheCardsTakeEverySlotAndTheChipGoes)
{
    open(5);
    ASSERT_TRUE(view->chip());
    model->removeWindow("7-5");
    EXPECT_FALSE(view->chip());
    ASSERT_EQ(view->cards().size(), 4);
    // The cards slide to the four-slot row on the spring.
    clock.advance(50ms);
    EXPECT_NE(centerOf("7-1").x(), 300 - 162);
    clock.advance(3s);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(centerOf(QStringLiteral("7-%1").arg(k + 1)), QPointF(300 - 162 + 108 * k, 108));

    model->setWindows({});
    EXPECT_TRUE(view->cards().isEmpty());
    EXPECT_EQ(view->title(), "Minimized Windows");
}

TEST_F(MinimizedFanViewTest, TheTitleNamesTheHoveredCard)
{
    open(3);
    EXPECT_EQ(view->title(), "Minimized Windows");
    moveTo({192, 108});
    EXPECT_EQ(view->title(), "Letter 1");
    EXPECT_DOUBLE_EQ(view->cardLook("7-1")->scale, 1.06);
    EXPECT_DOUBLE_EQ(view->cardLook("7-2")->scale, 1.0);
    moveTo({300, 108}); // straight onto the next card
    EXPECT_EQ(view->title(), "Letter 2");
    EXPECT_DOUBLE_EQ(view->cardLook("7-1")->scale, 1.0);
    moveTo({300, 190});
    EXPECT_EQ(view->title(), "Minimized Windows");
    moveTo({408, 108});
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view.get(), &leave);
    EXPECT_FALSE(view->hovered());
    EXPECT_EQ(view->title(), "Minimized Windows");
}

TEST_F(MinimizedFanViewTest, AClickRestoresAfterTheCardHasShrunkAndFaded)
{
    open(3);
    sleeper.setHolding(true);
    click({300, 108});
    EXPECT_TRUE(restored.isEmpty());
    EXPECT_EQ(sleeper.requested(), QList<std::chrono::milliseconds>{220ms});
    sleeper.advance(110ms); // the clock moves with it
    EXPECT_TRUE(restored.isEmpty());
    const MinimizedFanView::Look halfway = *view->cardLook("7-2");
    EXPECT_LT(halfway.scale, 1.0);
    EXPECT_GT(halfway.scale, 0.5);
    EXPECT_LT(halfway.opacity, 1.0);
    click({300, 108}); // a restoring card takes no more clicks
    sleeper.advance(110ms);
    EXPECT_EQ(restored, QStringList{"7-2"});
    EXPECT_EQ(*view->cardLook("7-2"), (MinimizedFanView::Look{QPointF(300, 108), 0.5, 0}));
    EXPECT_EQ(sleeper.requested().size(), 1);
    EXPECT_TRUE(closed.isEmpty());
}

TEST_F(MinimizedFanViewTest, ADragReleasedOverTheTrashClosesTheWindow)
{
    open(3);
    trash = QRectF(view->mapToGlobal(QPointF(380, 150)), QSizeF(60, 60));
    press({192, 108});
    moveTo({197, 108}); // under 10 points: still a click
    EXPECT_DOUBLE_EQ(view->cardLook("7-1")->opacity, 1.0);
    moveTo({400, 170});
    EXPECT_DOUBLE_EQ(view->cardLook("7-1")->opacity, 0.85);
    EXPECT_EQ(centerOf("7-1"), QPointF(400, 170));
    release({400, 170});
    EXPECT_EQ(trashAsked, QList<QPointF>{view->mapToGlobal(QPointF(400, 170))});
    EXPECT_EQ(closed, QStringList{"7-1"});
    EXPECT_TRUE(restored.isEmpty());
    EXPECT_DOUBLE_EQ(view->cardLook("7-1")->opacity, 1.0);
    // It springs back to its slot.
    clock.advance(3s);
    EXPECT_EQ(centerOf("7-1"), QPointF(192, 108));

    press({300, 108});
    moveTo({300, 60});
    release({300, 60});
    EXPECT_EQ(closed, QStringList{"7-1"}); // released elsewhere: only springs back
    EXPECT_TRUE(restored.isEmpty());
}

TEST_F(MinimizedFanViewTest, TheMenuRestoresWithTheAnimationOrClosesAtOnce)
{
    open(2);
    sleeper.setHolding(true);
    QMenu *menu = view->contextMenu("7-1");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menuTitles(*menu), (QStringList{"Restore", "Close"}));
    menuEntry(*menu, "Close")->trigger();
    EXPECT_EQ(closed, QStringList{"7-1"});
    EXPECT_TRUE(sleeper.requested().isEmpty());

    menuEntry(*view->contextMenu("7-2"), "Restore")->trigger();
    EXPECT_TRUE(view->cards()[1].isRestoring);
    EXPECT_TRUE(restored.isEmpty());
    sleeper.advance(220ms);
    EXPECT_EQ(restored, QStringList{"7-2"});
    EXPECT_EQ(view->contextMenu("7-9"), nullptr);
}

TEST_F(MinimizedFanViewTest, FadesInWhenShownAndOutWhenClosing)
{
    model = std::make_unique<MinimizedFanModel>(fanViewWindows(2));
    view = std::make_unique<MinimizedFanView>(model.get(), QPointF(300, 200), kSide,
                                              MinimizedFanActions{}, DesktopStyle::standard(),
                                              clock, sleeper);
    EXPECT_FALSE(view->isOpen());
    EXPECT_EQ(view->fade(), 0);
    view->resize(600, 200);
    view->show();
    EXPECT_TRUE(view->isOpen());
    clock.advance(70ms);
    EXPECT_GT(view->fade(), 0);
    EXPECT_LT(view->fade(), 1);
    clock.advance(70ms);
    EXPECT_EQ(view->fade(), 1);
    const QImage open = view->grab().toImage();
    EXPECT_GT(open.pixelColor(246, 108).alpha(), 200);

    model->setClosing(true);
    clock.advance(140ms);
    EXPECT_EQ(view->fade(), 0);
    EXPECT_EQ(view->grab().toImage().pixelColor(246, 108).alpha(), 0);

    model.reset(); // the fading view keeps the cards it had
    EXPECT_EQ(view->cards().size(), 2);
}

QImage fanSolid(const QColor &color)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

bool fanColorNear(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance
           && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// A card of side 100 centred on (60, 60): a folder without a tab from 11.5 to 108.5 across and
// 20 to 103 down; its window 5.5 points in when framed.
TEST(MinimizedFanCard, PaintsThePreviewInTheFolderWithTheSealInTheCorner)
{
    const QColor red(220, 20, 20), blue(20, 20, 220), green(20, 200, 20);
    struct Case
    {
        const char *name;
        bool preview;
        bool frameless;
        bool swatch;
        QPointF sealAt;    // a point on the seal
        QPointF previewAt; // a point on the preview, when there is one
        QColor edge;       // at (14, 60), by the folder's left edge; invalid: the frame's colours
    };
    const Case cases[] = {
        {"framed", true, false, false, {100, 100}, {60, 60}, QColor()},
        {"frameless", true, true, false, {100, 100}, {16, 60}, red},
        {"swatch", true, false, true, {100, 100}, {60, 60}, green},
        {"no preview", false, false, false, {60, 45}, {}, QColor()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DesktopStyle style = DesktopStyle::standard();
        style.sceneFolderTokens.isFrameless = c.frameless;
        if (c.swatch) {
            auto set = std::make_shared<SceneVignetteSet>();
            set->swatch = fanSolid(green);
            style.sceneFolders = set;
        }
        MinimizedFanCard card;
        card.window = fanViewWindow(1);
        card.preview = c.preview ? fanSolid(red) : QImage();
        card.seal = fanSolid(blue);
        card.side = 100;
        for (double ratio : {1.0, 2.0}) {
            const QImage image = paintedView({120, 120}, ratio, [&](QPainter &painter) {
                card.paint(painter, {60, 60}, style);
            });
            if (const QString dir = qEnvironmentVariable("BRIVEL_RENDER_DIR"); !dir.isEmpty())
                image.save(
                    dir
                    + QStringLiteral("/fan-card-%1@%2x.png").arg(QLatin1String(c.name)).arg(ratio));
            EXPECT_EQ(viewPixel(image, c.sealAt.x(), c.sealAt.y()), blue);
            // The window's sheen lightens the picture a little.
            if (c.preview)
                EXPECT_TRUE(
                    fanColorNear(viewPixel(image, c.previewAt.x(), c.previewAt.y()), red, 40));
            else
                EXPECT_NE(viewPixel(image, 100, 100), blue); // no seal in the corner
            const QColor edge = viewPixel(image, 14, 60);
            EXPECT_EQ(edge.alpha(), 255);
            if (c.edge.isValid())
                EXPECT_TRUE(fanColorNear(edge, c.edge, 70)) << edge.name().toStdString();
            else
                EXPECT_FALSE(fanColorNear(edge, red, 70)) << edge.name().toStdString();
        }
    }
}

} // namespace
} // namespace brivel::test
