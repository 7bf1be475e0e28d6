// SPDX-License-Identifier: MIT
#include "dock/view/DockTileState.h"

#include "dock/DockModelRig.h"
#include "dock/shelf/DockBadgeBoard.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"
#include "symbols/AppSymbolActivity.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace brivel::test {
namespace {

class DockTileStateTest : public TestHomeTest
{
protected:
    DockModelRig rig{m_home.root()};
    std::unique_ptr<DockModel> model = rig.makeModel();
    FakeClock clock;
    FakeSleeper sleeper{&clock};
    DockTileState state{clock, sleeper};

    DockTileView viewOf(DockTile::Kind kind, bool withHandler = true)
    {
        DockTileView view;
        view.tile.id = u"tile"_s;
        view.tile.kind = kind;
        view.tile.label = u"Tile"_s;
        view.tile.path = u"/apps/tile.desktop"_s;
        view.metrics.tileSize = 48;
        view.anchor = QRectF(100, 0, 48, 54);
        view.handler = withHandler ? model.get() : nullptr;
        return view;
    }
};

TEST_F(DockTileStateTest, EachLaunchBouncesOnce)
{
    const struct
    {
        const char *name;
        bool handler;
        bool reduceMotion;
        int want;
    } cases[] = {{"launching", true, false, 2},
                 {"reduce_motion", true, true, 0},
                 {"preview", false, false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DockTileState tile(clock, sleeper);
        DockTileView view = viewOf(DockTile::App{}, c.handler);
        view.reduceMotion = c.reduceMotion;
        for (const bool launching : {true, false, true, true}) {
            view.tile.isLaunching = launching;
            tile.update(view);
        }
        EXPECT_EQ(tile.bounces(), c.want);
    }
}

TEST_F(DockTileStateTest, AnAppAskingForAttentionHopsOncePerRise)
{
    const struct
    {
        const char *name;
        bool handler;
        bool reduceMotion;
        int want;
    } cases[] = {
        {"hops", true, false, 2}, {"reduce_motion", true, true, 0}, {"preview", false, false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DockBadgeBoard board;
        DockTileState tile(clock, sleeper);
        DockTileView view = viewOf(DockTile::App{}, c.handler);
        view.reduceMotion = c.reduceMotion;
        view.badges = &board;
        tile.update(view);
        // The board is watched: its changes reach the tile without another update.
        board.update({{u"/apps/tile.desktop"_s, DockBadge{u"1"_s}}});
        board.update({{u"/apps/tile.desktop"_s, DockBadge{u"2"_s}}});
        board.update({{u"/apps/tile.desktop"_s, DockBadge{u"1"_s}}});
        board.update({{u"/apps/tile.desktop"_s, DockBadge{u"3"_s}}});
        EXPECT_EQ(board.attentionForPath(u"/apps/tile.desktop"_s), 2);
        EXPECT_EQ(tile.bounces(), c.want);
    }
}

TEST_F(DockTileStateTest, BounceRunsOnTheClockAndRestartsOnANewOne)
{
    DockTileView view = viewOf(DockTile::App{});
    view.tile.isLaunching = true;
    state.update(view);
    EXPECT_TRUE(state.isAnimating());
    clock.advance(170ms);
    EXPECT_DOUBLE_EQ(state.motion().bounce, 0.3 * 48);
    clock.advance(1030ms);
    EXPECT_EQ(state.motion().bounce, 0);
    EXPECT_FALSE(state.isAnimating());

    view.tile.isLaunching = false;
    state.update(view);
    view.tile.isLaunching = true;
    state.update(view);
    clock.advance(170ms);
    EXPECT_DOUBLE_EQ(state.motion().bounce, 0.3 * 48);
}

TEST_F(DockTileStateTest, RestOverTheMinimizedWindowsTileOpensTheFanOnce)
{
    QList<QRectF> rests;
    model->callbacks().onRestMinimizedFan = [&](const DockTile &, const QRectF &anchor) {
        rests.append(anchor);
    };
    sleeper.setHolding(true);
    state.update(viewOf(DockTile::MinimizedCollection{}));

    state.setHovering(true);
    state.setHovering(false); // left within the rest
    sleeper.releaseAll();
    EXPECT_TRUE(rests.isEmpty());

    state.setHovering(true);
    EXPECT_EQ(sleeper.requested().last(), 350ms);
    sleeper.releaseAll();
    ASSERT_EQ(rests.size(), 1);
    EXPECT_EQ(rests.first(), QRectF(100, 0, 48, 54));

    DockTileState app(clock, sleeper);
    app.update(viewOf(DockTile::App{}));
    app.setHovering(true);
    sleeper.releaseAll();
    EXPECT_EQ(rests.size(), 1);
}

TEST_F(DockTileStateTest, ClickAndMenuGoThroughTheHandler)
{
    QList<QRectF> opened;
    model->callbacks().onOpenMinimizedFan = [&](const DockTile &, const QRectF &anchor) {
        opened.append(anchor);
    };
    int menus = 0;
    state.setMenuPresenter(
        [&](const DockTile &, const QRectF &, DockModel &handler, const QPoint &) {
            EXPECT_EQ(&handler, model.get());
            ++menus;
        });
    state.update(viewOf(DockTile::MinimizedCollection{}));
    state.click();
    state.showMenu(QPoint(5, 5));
    EXPECT_EQ(opened, QList<QRectF>{QRectF(100, 0, 48, 54)});
    EXPECT_EQ(menus, 1);

    state.update(viewOf(DockTile::MinimizedCollection{}, false));
    state.click();
    state.showMenu(QPoint(5, 5));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(menus, 1);
}

TEST_F(DockTileStateTest, HighlightLiftEasesOutUnlessMotionIsReduced)
{
    DockTileView view = viewOf(DockTile::App{});
    state.update(view);
    view.isHighlighted = true;
    state.update(view);
    EXPECT_EQ(state.motion().liftProgress, 0);
    clock.advance(90ms);
    const double halfway = state.motion().liftProgress;
    EXPECT_GT(halfway, 0.5); // ease-out: most of the way in the first half
    EXPECT_LT(halfway, 1);
    clock.advance(90ms);
    EXPECT_EQ(state.motion().liftProgress, 1);

    view.reduceMotion = true;
    view.isHighlighted = false;
    state.update(view);
    EXPECT_EQ(state.motion().liftProgress, 0);
}

TEST_F(DockTileStateTest, PaintedTrashCrossFadesWhenItFillsUp)
{
    QImage emptyPicture(32, 32, QImage::Format_RGBA8888_Premultiplied);
    emptyPicture.fill(Qt::green);
    QImage fullPicture(32, 32, QImage::Format_RGBA8888_Premultiplied);
    fullPicture.fill(Qt::red);
    const PaintedImage empty(emptyPicture), full(fullPicture);

    DockTileView view = viewOf(DockTile::Trash{TrashState::Empty});
    view.metrics.freestanding = true;
    view.icon = ThemedIcon::plain(empty);
    view.icon.isPainted = true;
    state.update(view);
    EXPECT_FALSE(state.motion().objectFade);

    view.tile.kind = DockTile::Trash{TrashState::Full};
    view.icon.image = full;
    state.update(view);
    ASSERT_TRUE(state.motion().objectFade);
    EXPECT_EQ(state.motion().objectFade->previous, empty);
    EXPECT_EQ(state.motion().objectFade->progress, 0);
    clock.advance(175ms);
    EXPECT_NEAR(state.motion().objectFade->progress, 0.5, 1e-3);
    clock.advance(175ms);
    EXPECT_FALSE(state.motion().objectFade);
}

TEST_F(DockTileStateTest, RepaintedObjectIsRevealedOverTheOldVersion)
{
    DesktopStyle style = DesktopStyle::standard();
    QImage first(32, 32, QImage::Format_RGBA8888_Premultiplied);
    first.fill(Qt::green);
    QImage second = first.copy();
    const PaintedImage old(first), repainted(second);

    DockTileView view = viewOf(DockTile::App{});
    view.metrics.freestanding = true;
    view.desktopStyle = &style;
    view.icon = ThemedIcon::plain(old);
    view.icon.isPainted = true;
    view.icon.objectKey = u"app.key"_s;
    state.update(view);

    style.versionTokens.insert(u"object|app.key"_s, 1);
    state.update(view); // the token arms the switch
    EXPECT_FALSE(state.motion().objectVersionFade);
    view.icon.image = repainted;
    state.update(view);
    ASSERT_TRUE(state.motion().objectVersionFade);
    EXPECT_EQ(state.motion().objectVersionFade->previous.image, old);
    clock.advance(800ms);
    EXPECT_FALSE(state.motion().objectVersionFade);
    EXPECT_FALSE(state.isAnimating());
}

TEST_F(DockTileStateTest, AReplacedBadgeMedallionIsRevealedUnderANewVersion)
{
    DesktopStyle style = DesktopStyle::standard();
    QImage picture(32, 32, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(QColor(240, 230, 200));
    const PaintedImage first(picture), second(picture.copy());
    DockBadgeBoard board;
    board.update({{u"/apps/tile.desktop"_s, DockBadge{u"4"_s}}});
    board.setPaintedBadge(first);

    DockTileView view = viewOf(DockTile::App{});
    view.desktopStyle = &style;
    view.badges = &board;
    state.update(view);
    board.setPaintedBadge(second); // a new medallion without a new version simply shows
    EXPECT_FALSE(state.motion().badgeFade);

    style.versionTokens.insert(u"badge"_s, 1);
    state.update(view); // the token arms the switch
    board.setPaintedBadge(first);
    ASSERT_TRUE(state.motion().badgeFade);
    EXPECT_EQ(state.motion().badgeFade->previous, second);
    view.motion = state.motion();
    const std::optional<DockBadgeView> badge = view.badgeView();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->previousPainted, second);
    EXPECT_EQ(badge->painted, first);
    EXPECT_LT(badge->crossFade, 1);
    clock.advance(800ms);
    EXPECT_FALSE(state.motion().badgeFade);
    EXPECT_FALSE(state.isAnimating());
}

// The tile owns its painting frame's transitions: the glow fades in when the activity marks the
// app as painting, moves with the activity's phase, fades out when the painting ends, and stands
// still under Reduce Motion.
TEST_F(DockTileStateTest, PaintingGlowFadesWithTheActivityAndMovesWithItsPhase)
{
    FakeSleeper tickSleeper;
    tickSleeper.setHolding(true);
    const auto activity = std::make_shared<AppSymbolActivity>(&tickSleeper);
    QImage picture(32, 32, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(QColor(70, 90, 200));

    DockTileView view = viewOf(DockTile::App{});
    view.icon = ThemedIcon::plain(PaintedImage(picture));
    view.icon.objectKey = u"app.key"_s;
    const auto render = [&] {
        view.motion = state.motion();
        QImage image(96, 96, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.content().paint(painter, QRectF(0, 0, 96, 96));
        painter.end();
        return image;
    };
    state.update(view);
    const QImage still = render();

    activity->startPainting(QStringList{u"app.key"_s});
    view.icon.painting = activity;
    state.update(view);
    EXPECT_EQ(render(), still); // the glow starts from nothing
    EXPECT_TRUE(state.isAnimating());
    clock.advance(350ms);
    EXPECT_NEAR(state.motion().painting.glowPresence, 0.5, 1e-3);
    clock.advance(350ms);
    EXPECT_EQ(state.motion().painting.glowPresence, 1);
    EXPECT_FALSE(state.isAnimating());
    const QImage glowing = render();
    EXPECT_NE(glowing, still);
    if (const QString dir = qEnvironmentVariable("BRIVEL_RENDER_DIR"); !dir.isEmpty()) {
        for (const int scale : {1, 2}) {
            QImage image(96 * scale, 96 * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(QColor(40, 60, 90));
            QPainter painter(&image);
            view.content().paint(painter, QRectF(0, 0, 96, 96));
            painter.end();
            image.save(dir + u"/dock-tile-painting@%1x.png"_s.arg(scale));
        }
    }

    QSignalSpy changes(&state, &DockTileState::changed);
    tickSleeper.advance(AppSymbolActivity::tickInterval * 18); // a quarter of the cycle
    EXPECT_EQ(changes.count(), 18);
    EXPECT_NE(render(), glowing);

    // Under Reduce Motion the frame is the same whatever the phase.
    view.reduceMotion = true;
    state.update(view);
    const QImage reduced = render();
    EXPECT_NE(reduced, still);
    tickSleeper.advance(AppSymbolActivity::tickInterval * 18);
    EXPECT_EQ(render(), reduced);
    view.reduceMotion = false;

    activity->stopPainting(QStringList{u"app.key"_s});
    view.icon.painting.reset();
    state.update(view);
    EXPECT_TRUE(state.isAnimating());
    EXPECT_EQ(state.motion().painting.fadingGlow, activity);
    EXPECT_NE(render(), still); // fading out
    clock.advance(700ms);
    EXPECT_EQ(state.motion().painting.glowPresence, 0);
    EXPECT_FALSE(state.isAnimating());
    EXPECT_EQ(render(), still);
}

} // namespace
} // namespace brivel::test
