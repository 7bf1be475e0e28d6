// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopRootView.h"

#include "DesktopLayerFakes.h"
#include "desktop/items/DesktopIconProvider.h"
#include "desktop/items/DesktopSelection.h"
#include "look/DesktopAppearance.h"
#include "desktop/layer/DesktopBackgroundView.h"
#include "desktop/layer/DesktopIconGrid.h"
#include "desktop/layer/DesktopSceneView.h"
#include "desktop/layer/DesktopWindowModel.h"
#include "desktop/widgets/DesktopWidgetsLayer.h"
#include "desktop/widgets/ThemedWidgetSurface.h"
#include "look/versions/VersionSwitchTiming.h"
#include "wallpaper/WallpaperImageCache.h"
#include "wallpaper/WallpaperLayerView.h"
#include "folders/FolderWash.h"
#include "folders/SceneFolderIconView.h"
#include "folders/SceneFolderCoordinator.h"
#include "foundation/Preferences.h"
#include "living/LivingPlayerPool.h"
#include "living/LivingShimmer.h"
#include "living/LivingWallpaperLayer.h"
#include "living/AmbientEffectView.h"
#include "living/LivingLightSequencer.h"
#include "living/LivingLightSettings.h"
#include "living/LivingLightWallpaperLayer.h"
#include "living/LivingOfferChip.h"
#include "platform/workspace/FakeWorkspace.h"
#include "recipe/ThemeArtwork.h"
#include "look/AppearanceSettings.h"
#include "symbols/AppSymbolActivity.h"
#include "symbols/AppIconResolver.h"
#include "support/FakeSleeper.h"
#include "support/WallpaperTestSupport.h"
#include "ui/DockReservation.h"
#include "wish/WishBarLauncher.h"
#include "wish/WishPillSettings.h"
#include "wish/WishPillView.h"

#include <QPointer>
#include <QDir>
#include <QGraphicsEffect>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>

namespace brivel {
namespace {

std::shared_ptr<const ThemeArtwork> flatScenePainting(const QString &id, QColor colour)
{
    QImage painting(96, 64, QImage::Format_RGBA8888_Premultiplied);
    painting.fill(colour);
    return std::make_shared<ThemeArtwork>(id, painting, QMap<IconCategory, QImage>{},
                                          ArtAnalysis{});
}

/// The clock of the root view's transition: its own animation, the one child of its kind.
const QVariantAnimation *transitionClock(const DesktopRootView &root)
{
    return root.findChild<QVariantAnimation *>(QString(), Qt::FindDirectChildrenOnly);
}

/// Waits until the running transition has run `ms` milliseconds; false when it ended first.
bool waitPartwayIn(const DesktopRootView &root, int ms)
{
    const QVariantAnimation *clock = transitionClock(root);
    return clock
           && QTest::qWaitFor([&] { return !root.isTransitioning() || clock->currentTime() >= ms; },
                              5000)
           && root.isTransitioning();
}

class DesktopSceneTest : public ::testing::Test
{
protected:
    DesktopSceneTest()
    {
        DesktopStyle style = DesktopStyle::standard();
        style.ambient = ThemeAmbient{};
        style.wallpaper.kind = WallpaperKind::Solid;
        style.wallpaper.colors = {ThemeColor(0.1, 0.3, 0.5)};
        appearance.setStyle(style);
        pill.updateMode(WishPillMode::Always);
        sleeper.setHolding(true);
        context.appearance = &appearance;
        context.wallpapers = &cache;
        context.sleeper = &sleeper;
        context.store = store.get();
        context.pill = &pill;
        context.wishBarLauncher = &launcher;
        context.selection = &selection;
    }

    std::unique_ptr<DesktopWindowModel> makeModel(bool primary, QSizeF size = {1440, 900})
    {
        const QRectF frame(QPointF(), size);
        return std::make_unique<DesktopWindowModel>(ScreenGeometry{1, frame, frame}, primary, false,
                                                    0, context);
    }

    DesktopAppearance appearance;
    WallpaperImageCache cache{std::make_shared<test::FlatWallpaperRenderer>()};
    test::FakeSleeper sleeper;
    test::FakeDesktopItemStore store;
    WishPillSettings pill{nullptr};
    WishBarLauncher launcher;
    DesktopSelection selection;
    test::FakeLivingWorldsController living;
    DesktopLayerContext context;
};

TEST_F(DesktopSceneTest, OnlyThePrimaryDisplayHasTheDesktopGroup)
{
    auto model = makeModel(false);
    DesktopRootView root(*model);
    DesktopSceneView *scene = root.scene();
    EXPECT_FALSE(scene->desktopGroup());
    EXPECT_FALSE(scene->pill());
    EXPECT_EQ(scene->background()->objectName(), QStringLiteral("desktopClear"));
    EXPECT_TRUE(scene->background()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(root.wallpaperLayer());
    EXPECT_TRUE(scene->ambient());

    model->setPrimary(true);
    ASSERT_TRUE(scene->desktopGroup());
    EXPECT_EQ(scene->background()->objectName(), QStringLiteral("desktopBackground"));
    ASSERT_TRUE(scene->pill());
    // The pill sits centred in the room the layout keeps for it.
    const QRectF room = *model->sceneLayout(scene->style()).pillFrame;
    EXPECT_EQ(QRectF(scene->pill()->geometry()).center(), room.center());
}

TEST_F(DesktopSceneTest, LivingWorldsAddTheLoopUnderEverythingAndAHiddenShimmer)
{
    int players = 0;
    LivingPlayerPool pool([&players] {
        ++players;
        return std::unique_ptr<LivingClipPlaying>();
    });
    context.living = &living;
    context.livingPlayers = &pool;
    auto model = makeModel(true);
    DesktopRootView root(*model);
    const QList<LivingWallpaperLayer *> loops =
        root.scene()->findChildren<LivingWallpaperLayer *>();
    ASSERT_EQ(loops.size(), 1);
    EXPECT_EQ(root.scene()->children().indexOf(loops.first()), 0);
    EXPECT_FALSE(loops.first()->isPlaying());
    EXPECT_EQ(players, 0);
    const QList<LivingShimmer *> shimmers = root.scene()->findChildren<LivingShimmer *>();
    ASSERT_EQ(shimmers.size(), 1);
    EXPECT_TRUE(shimmers.first()->isHidden());
}

TEST_F(DesktopSceneTest, AHiddenRareZidaLeavesNoPill)
{
    pill.updateMode(WishPillMode::Hidden);
    auto model = makeModel(true);
    DesktopRootView root(*model);
    EXPECT_TRUE(root.scene()->desktopGroup());
    EXPECT_FALSE(root.scene()->pill());

    pill.updateMode(WishPillMode::OnHover);
    ASSERT_TRUE(root.scene()->pill());
    EXPECT_EQ(root.scene()->pill()->mode(), WishPillMode::OnHover);
    pill.updateMode(WishPillMode::Hidden);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(root.scene()->pill());
}

TEST_F(DesktopSceneTest, PointerMovesAnywhereReachTheRareZida)
{
    pill.updateMode(WishPillMode::OnHover);
    auto model = makeModel(true);
    DesktopRootView root(*model);
    root.resize(1440, 900);
    WishPillView *shown = root.scene()->pill();
    ASSERT_TRUE(shown);
    const QPointF near = root.mapToGlobal(QRectF(shown->geometry()).center());
    QMouseEvent move(QEvent::MouseMove, root.mapFromGlobal(near), near, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&root, &move);
    EXPECT_TRUE(shown->isNear());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&root, &leave);
    EXPECT_FALSE(shown->isNear());
}

TEST_F(DesktopSceneTest, TheBackgroundGridOutlivesNoModel)
{
    auto model = makeModel(true);
    const auto grid = DesktopSceneView::backgroundGrid(model.get());
    EXPECT_EQ(grid(), model->sceneLayout(model->fittedStyle(appearance.style())).grid);
    model.reset();
    const DesktopGridLayout zero = grid();
    EXPECT_EQ(zero.contentRect, QRectF());
    EXPECT_EQ(zero.cellSize, QSizeF(0, 0));
    EXPECT_EQ(zero.spacing, QSizeF(0, 0));
    EXPECT_TRUE(zero.reservedRects.isEmpty());
    EXPECT_EQ(zero.alignment, GridAlignment::Right);
    EXPECT_TRUE(zero.fillsHeight);
}

TEST_F(DesktopSceneTest, TheLightLayerLiesOverTheAmbientEffectOnlyOverAWorldsArtwork)
{
    const QTemporaryDir home;
    Preferences defaults(home.filePath(QStringLiteral("defaults.json")));
    LivingLightSettings settings(defaults);
    LivingLightSequencer director(settings, sleeper);
    context.livingLight = &director;

    auto plain = makeModel(true);
    DesktopRootView plainRoot(*plain);
    EXPECT_FALSE(plainRoot.scene()->findChild<LivingLightWallpaperLayer *>());

    DesktopStyle style = appearance.style();
    style.artwork = flatScenePainting(QStringLiteral("lamp"), QColor(20, 20, 20));
    style.dock.tintColors.highlight = ThemeColor(1, 0.6, 0.2);
    appearance.apply(style, false);
    auto model = makeModel(false);
    DesktopRootView root(*model);
    root.resize(300, 200);
    root.show();
    DesktopSceneView *scene = root.scene();
    auto *light = scene->findChild<LivingLightWallpaperLayer *>();
    ASSERT_TRUE(light);
    EXPECT_EQ(light->highlight(), ThemeColor(1, 0.6, 0.2));
    EXPECT_EQ(light->geometry(), QRect(0, 0, 300, 200));
    const QObjectList layers = scene->children();
    EXPECT_LT(layers.indexOf(static_cast<QObject *>(scene->ambient())),
              layers.indexOf(static_cast<QObject *>(light)));
    EXPECT_LT(layers.indexOf(static_cast<QObject *>(light)),
              layers.indexOf(static_cast<QObject *>(scene->background())));
}

// Regression (issue 27): the scene used to be rebuilt with its wallpaper layer at every
// revision, so a "wallpaper" bump before the next painting was cached left nothing on screen.
TEST_F(DesktopSceneTest, AWallpaperBumpKeepsTheOldPaintingUntilTheNewOneIsReady)
{
    const QSizeF display(96, 64);
    const auto paintingA = flatScenePainting(QStringLiteral("a"), QColor(200, 40, 40));
    {
        auto preparing = cache.prepareArt(paintingA, display);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return cache.cachedArt(QStringLiteral("a"), display).has_value(); }));
    }
    DesktopStyle styleA = appearance.style();
    styleA.artwork = paintingA;
    appearance.apply(styleA, false);

    auto model = makeModel(false, display);
    DesktopRootView root(*model);
    root.resize(display.toSize());
    const QColor colourA(200, 40, 40);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return test::drawnAlone(root).pixelColor(48, 32) == colourA; }));
    WallpaperLayerView *layer = root.wallpaperLayer();

    test::WorkersHeld held; // painting B cannot be prepared meanwhile
    DesktopStyle styleB = appearance.style();
    styleB.artwork = flatScenePainting(QStringLiteral("b"), QColor(40, 200, 40));
    appearance.apply(styleB, false);
    appearance.bumpVersionToken(QStringLiteral("wallpaper"));
    QTest::qWait(10); // room for a rebuild that must not come
    EXPECT_EQ(root.wallpaperLayer(), layer);
    EXPECT_EQ(test::drawnAlone(root).pixelColor(48, 32), colourA);
}

TEST_F(DesktopSceneTest, ARevisionFadesTheOldSceneOut)
{
    auto model = makeModel(true);
    DesktopRootView root(*model);
    DesktopSceneView *before = root.scene();

    appearance.bumpVersionToken(QStringLiteral("badge"));
    EXPECT_NE(root.scene(), before);
    EXPECT_TRUE(root.isTransitioning());
    EXPECT_EQ(root.transitionDuration(), std::chrono::milliseconds(600));
    EXPECT_EQ(root.transitionCurve(), VersionSwitchTiming::easeInOut());
    EXPECT_FALSE(root.holdsPreviousScene());
    EXPECT_FALSE(root.bloomsIn());

    DesktopStyle revealed = appearance.style();
    appearance.apply(revealed, true);
    EXPECT_EQ(root.transitionDuration(), std::chrono::milliseconds(1800));
    EXPECT_TRUE(root.holdsPreviousScene());
    EXPECT_TRUE(root.bloomsIn());
    EXPECT_NE(root.transitionCurve(), VersionSwitchTiming::easeInOut());
    EXPECT_NEAR(root.transitionCurve().valueForProgress(0.5), 0.9, 0.1); // fast, then settling

    context.reducesMotion = [] { return true; };
    auto calmModel = makeModel(true);
    DesktopRootView calm(*calmModel);
    appearance.apply(revealed, true);
    EXPECT_EQ(calm.transitionDuration(), std::chrono::milliseconds(1800));
    EXPECT_EQ(calm.transitionCurve(), VersionSwitchTiming::easeInOut());
    EXPECT_FALSE(calm.bloomsIn());
    EXPECT_FALSE(calm.holdsPreviousScene());

    EXPECT_TRUE(QTest::qWaitFor([&] { return !root.isTransitioning(); }, 4000));
    EXPECT_FALSE(root.scene()->graphicsEffect());
}

// The fading scene reaches the screen at the screen's own pixel ratio: drawn through a picture
// of lower resolution and scaled up, its icons and names would show soft at 2x until the fade
// ends. Every frame of the fade is the scene drawn in full, only fainter.
TEST_F(DesktopSceneTest, AFadingSceneIsDrawnAtThePixelRatioItIsShownAt)
{
    const QSizeF display(400, 300);
    pill.updateMode(WishPillMode::Hidden);
    context.wallpapers = nullptr; // the scene alone, over nothing
    auto model = makeModel(true, display);
    DesktopRootView root(*model);
    root.resize(display.toSize());

    // The old scene is empty, so where the new one's icons and names show only it is drawn.
    appearance.bumpVersionToken(QStringLiteral("badge"));
    ASSERT_TRUE(root.isTransitioning());
    ASSERT_FALSE(root.bloomsIn());
    store.setItemCount(3);
    ASSERT_TRUE(root.scene()->iconGrid());
    const QUrl first = store.get()->items().first().url;
    const QRect icon = root.scene()->iconGrid()->frameFor(first)->toAlignedRect();

    int framesCompared = 0;
    while (root.isTransitioning()) {
        for (double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(ratio);
            const QRect pixels(icon.topLeft() * ratio, icon.size() * ratio);
            const auto drawn = [&] {
                return test::drawnAlone(root, ratio)
                    .copy(pixels)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            };
            const QImage frame = drawn();
            QGraphicsEffect *fade = root.scene()->graphicsEffect();
            ASSERT_TRUE(fade);
            fade->setEnabled(false);
            const QImage full = drawn();
            fade->setEnabled(true);

            // Premultiplied channels, so a fainter copy of the scene is a scaled copy of its bytes.
            const std::span faint(frame.constBits(), size_t(frame.sizeInBytes()));
            const std::span whole(full.constBits(), size_t(full.sizeInBytes()));
            // The fade's strength, as the best fit of the frame to the full scene.
            double both = 0, wholeOnly = 0;
            for (size_t i = 0; i < whole.size(); ++i) {
                both += double(faint[i]) * whole[i];
                wholeOnly += double(whole[i]) * whole[i];
            }
            ASSERT_GT(wholeOnly, 0) << "the icon draws nothing";
            const double strength = both / wholeOnly;
            if (strength < 0.1 || strength > 0.9)
                continue;
            double worst = 0;
            for (size_t i = 0; i < whole.size(); ++i)
                worst = std::max(worst, std::abs(faint[i] - strength * whole[i]));
            EXPECT_LE(worst, 4) << "at strength " << strength;
            ++framesCompared;
        }
        const QVariant shown = transitionClock(root)->currentValue();
        ASSERT_TRUE(QTest::qWaitFor([&] { // the fade's next frame
            return !root.isTransitioning() || transitionClock(root)->currentValue() != shown;
        }));
    }
    EXPECT_GT(framesCompared, 0) << "no frame of the fade was caught midway";
}

// A look that comes while another still comes in (an undo right after a change) starts from
// what shows: the old scene under the incoming one, both as far as they had gone.
TEST_F(DesktopSceneTest, ARevisionDuringATransitionStartsFromWhatShows)
{
    const QSizeF display(400, 300);
    pill.updateMode(WishPillMode::Hidden);
    context.wallpapers = nullptr; // the scene alone, over nothing
    store.setItemCount(3);
    auto model = makeModel(true, display);
    DesktopRootView root(*model);
    root.resize(display.toSize());
    ASSERT_TRUE(root.scene()->iconGrid());
    // The icons' column; a bloom's first frame shows a speck at the centre, away from it.
    const QRect icons = root.scene()
                            ->iconGrid()
                            ->frameFor(store.get()->items().first().url)
                            ->toAlignedRect()
                            .adjusted(0, 0, 0, 200);

    for (bool revealed : {false, true}) {
        SCOPED_TRACE(revealed ? "bloom" : "fade");
        appearance.apply(appearance.style(), revealed);
        ASSERT_TRUE(root.isTransitioning());
        ASSERT_EQ(root.bloomsIn(), revealed);
        ASSERT_TRUE(waitPartwayIn(root, 250)) << "the transition ended before it was caught";
        const QImage shown = test::drawnAlone(root).copy(icons);

        appearance.bumpVersionToken(QStringLiteral("badge"));
        const QImage then = test::drawnAlone(root).copy(icons);
        int worst = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = then.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                                  std::abs(qAlpha(a) - qAlpha(b))});
            }
        }
        EXPECT_LE(worst, 3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !root.isTransitioning(); }, 4000));
    }
}

TEST_F(DesktopSceneTest, TheFirstWorldOverTheStartingLookComesInAtOnce)
{
    auto model = makeModel(true);
    DesktopRootView root(*model);

    // The app appearing on the world it showed last: no fade from the starting look.
    DesktopStyle first = appearance.style();
    first.worldID = QStringLiteral("first");
    appearance.apply(first, false);
    EXPECT_FALSE(root.isTransitioning());
    EXPECT_FALSE(root.scene()->graphicsEffect());

    // A change of world from there fades as ever.
    DesktopStyle second = first;
    second.worldID = QStringLiteral("second");
    appearance.apply(second, false);
    EXPECT_TRUE(root.isTransitioning());

    // A world revealed as new over the starting look still blooms in.
    auto laterModel = makeModel(true);
    appearance.setStyle(DesktopStyle::standard());
    DesktopRootView later(*laterModel);
    appearance.apply(second, true);
    EXPECT_TRUE(later.isTransitioning());
    EXPECT_TRUE(later.bloomsIn());
}

TEST_F(DesktopSceneTest, DrawsTheMarqueeOnThePrimaryDisplayOnly)
{
    const QSizeF display(200, 150);
    pill.updateMode(WishPillMode::Hidden);
    context.wallpapers = nullptr; // the scene alone
    auto model = makeModel(true, display);
    DesktopRootView root(*model);
    root.resize(display.toSize());
    ASSERT_TRUE(root.scene()->marquee());
    EXPECT_TRUE(root.scene()->marquee()->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QImage before = test::drawnAlone(root);
    EXPECT_EQ(before.pixelColor(50, 50).alpha(), 0);

    selection.setMarquee(QRectF(20, 20, 100, 60));
    const QImage drawn = test::drawnAlone(root);
    // The fill inside, the stroke on the inner edge (square corner included), nothing outside.
    EXPECT_EQ(drawn.pixelColor(70, 50), QColor(0, 0, 0, 71));
    EXPECT_GT(drawn.pixelColor(20, 20).alpha(), 71);
    EXPECT_GT(drawn.pixelColor(119, 79).alpha(), 71);
    EXPECT_EQ(drawn.pixelColor(19, 50).alpha(), 0);
    EXPECT_EQ(drawn.pixelColor(121, 50).alpha(), 0);

    model->setPrimary(false);
    EXPECT_FALSE(root.scene()->marquee());
}

TEST_F(DesktopSceneTest, TheOfferChipNeedsThePillTheControllerAndAnOffer)
{
    living.setOffer(LivingOffer{QStringLiteral("w0")});
    auto alone = makeModel(true);
    DesktopRootView root(*alone);
    EXPECT_FALSE(root.scene()->offerChip()); // no controller
    living.setOffer(std::nullopt);

    context.living = &living;
    auto model = makeModel(true);
    DesktopRootView withLiving(*model);
    DesktopSceneView *scene = withLiving.scene();
    EXPECT_FALSE(scene->offerChip()); // no offer

    living.setOffer(LivingOffer{QStringLiteral("w1")});
    ASSERT_TRUE(scene->offerChip());
    EXPECT_EQ(scene->offerChip()->offer().worldID, QStringLiteral("w1"));
    EXPECT_EQ(scene->offerChip()->height(), LivingOfferChip::chipHeight);
    EXPECT_EQ(scene->offerChip()->dismissButton()->toolTip(), QStringLiteral("Not Now"));
    EXPECT_EQ(scene->offerChip()->dismissButton()->accessibleName(), QStringLiteral("Not Now"));
    // Centred one pill height above the pill's top edge, in front of the pill.
    const QRectF room = *model->sceneLayout(scene->style()).pillFrame;
    EXPECT_EQ(QRectF(scene->offerChip()->geometry()).center(),
              QPointF(room.center().x(), room.top() - room.height()));
    EXPECT_EQ(scene->offerChip()->parentWidget()->children().last(), scene->offerChip());

    // With the Rare Zida hidden there is no chip, offer or not; it comes back with the pill.
    pill.updateMode(WishPillMode::Hidden);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(scene->offerChip());
    pill.updateMode(WishPillMode::OnHover);
    ASSERT_TRUE(scene->offerChip());

    living.setOffer(LivingOffer{QStringLiteral("w2")});
    EXPECT_EQ(scene->offerChip()->offer().worldID, QStringLiteral("w2"));
    living.setOffer(std::nullopt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(scene->offerChip());

    // A secondary display never shows it.
    living.setOffer(LivingOffer{QStringLiteral("w2")});
    auto secondary = makeModel(false);
    DesktopRootView other(*secondary);
    EXPECT_FALSE(other.scene()->offerChip());
    model->setPrimary(false);
    EXPECT_FALSE(scene->offerChip());
}

TEST_F(DesktopSceneTest, TakingTheOfferClearsItAndBringsTheWorldToLifeOnce)
{
    context.living = &living;
    living.setOffer(LivingOffer{QStringLiteral("w1")});
    auto model = makeModel(true);
    DesktopRootView root(*model);
    root.resize(1440, 900);
    LivingOfferChip *chip = root.scene()->offerChip();
    ASSERT_TRUE(chip);
    QTest::mouseClick(chip, Qt::LeftButton, Qt::NoModifier, QPoint(20, chip->height() / 2));
    EXPECT_FALSE(living.offer());
    EXPECT_EQ(living.runs, 1);
    EXPECT_FALSE(living.offeredAtRun); // cleared before the run starts
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(root.scene()->offerChip());
    QCoreApplication::processEvents();
    EXPECT_EQ(living.runs, 1);
}

TEST_F(DesktopSceneTest, ClosingTheOfferClearsItWithoutARun)
{
    context.living = &living;
    living.setOffer(LivingOffer{QStringLiteral("w1")});
    auto model = makeModel(true);
    DesktopRootView root(*model);
    root.resize(1440, 900);
    ASSERT_TRUE(root.scene()->offerChip());
    QAbstractButton *close = root.scene()->offerChip()->dismissButton();
    QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
    EXPECT_FALSE(living.offer());
    EXPECT_EQ(living.runs, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(root.scene()->offerChip());
}

// Writes the primary display's window at 1x and 2x for a look.
TEST_F(DesktopSceneTest, IconsTakeTheirClicksAndBareWallpaperGoesToTheBackground)
{
    test::RecordingItemActions actions;
    actions.selectionInUse = &selection;
    context.actions = &actions;
    store.setItemCount(3);
    auto model = makeModel(true);
    DesktopRootView root(*model);
    root.resize(1440, 900);
    root.show();
    DesktopSceneView *scene = root.scene();
    ASSERT_TRUE(scene->iconGrid());
    ASSERT_EQ(scene->iconGrid()->iconCount(), 3);
    const QUrl first = store.get()->items().first().url;
    selection.setSelectedURLs({first});
    EXPECT_TRUE(scene->iconGrid()->isSelected(first));

    // A click on an icon reaches the handler, not the background.
    QSignalSpy wallpaper(scene->backgroundView(), &DesktopBackgroundView::wallpaperClicked);
    const QRectF hit = scene->iconGrid()->hitRect(first);
    ASSERT_FALSE(hit.isEmpty());
    // Through the window, so the event is routed as a real one is.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    QTest::mouseClick(root.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      scene->iconGrid()->mapTo(&root, hit.center().toPoint()));
    ASSERT_EQ(actions.selects.size(), 1);
    EXPECT_EQ(actions.selects.first().url, first);
    EXPECT_EQ(wallpaper.size(), 0);

    // Bare wallpaper (left of the right-aligned icons) deselects and reports a click.
    QTest::mouseClick(root.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 400));
    EXPECT_EQ(wallpaper.size(), 1);
    EXPECT_TRUE(selection.selectedURLs().isEmpty());
    EXPECT_FALSE(scene->iconGrid()->isSelected(first));
}

TEST_F(DesktopSceneTest, IconsStandAtOnceWhereTheRoomTheDockLeavesPutsThem)
{
    // A glide would repaint the whole desktop at every frame, several times as the app starts
    // and the Dock takes its room.
    DockReservation reservation;
    context.dockReservation = &reservation;
    store.setItemCount(12);
    auto model = makeModel(true);
    DesktopRootView root(*model);
    root.resize(1440, 900);
    DesktopIconGrid *grid = root.scene()->iconGrid();
    ASSERT_TRUE(grid);
    const QUrl last = store.get()->items().last().url;
    const QRectF before = *grid->frameFor(last);

    reservation.setInsets(EdgeInsets{0, 0, 400, 0}, 1);
    grid = root.scene()->iconGrid();
    const QRectF after = *grid->frameFor(last);
    EXPECT_NE(after, before);
    QTest::qWait(DesktopIconGrid::kGlideMs / 2);
    EXPECT_EQ(*grid->frameFor(last), after);
}

TEST_F(DesktopSceneTest, AnIconSizeChangeRedrawsFromTheCachedSystemIcons)
{
    FakeWorkspace workspace;
    AppIconResolver resolver;
    DesktopIconProvider provider(workspace, resolver);
    context.icons = &provider;
    store.setItemCount(3);
    const QSizeF display(720, 450);
    auto model = makeModel(true, display);
    DesktopRootView root(*model);
    root.resize(display.toSize());
    DesktopSceneView *scene = root.scene();
    ASSERT_TRUE(scene->iconGrid());
    const QUrl first = store.get()->items().first().url;
    const QRectF standard = *scene->iconGrid()->frameFor(first);
    const int asked = workspace.iconForFileCalls;
    EXPECT_GE(asked, 3);

    const DesktopStyle world = appearance.style();
    appearance.apply(
        world.withIconChoices(DesktopIconSize::Large, DesktopNameVisibility::Always, std::nullopt),
        false);
    // The icons glide to their new cells (the scene may rebuild its grid meanwhile).
    const auto firstIcon = [&] { return *root.scene()->iconGrid()->frameFor(first); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstIcon().width() != standard.width(); }));
    // Each icon spans its cell and one gap: 164 + 8 against 100 + 4.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return firstIcon().width() - standard.width() == 172 - 104;
    })) << firstIcon().width() - standard.width();
    EXPECT_EQ(workspace.iconForFileCalls, asked); // the same files: no new lookups

    ASSERT_TRUE(QTest::qWaitFor([&] { return !root.isTransitioning(); })); // the style's cross-fade
    const QString folder = QDir::tempPath() + QStringLiteral("/brivel-desktop-scene");
    QDir().mkpath(folder);
    for (double ratio : {1.0, 2.0}) {
        test::drawnAlone(root, ratio)
            .save(folder + QStringLiteral("/large-icons@%1x.png").arg(ratio));
    }
}

TEST_F(DesktopSceneTest, SceneFoldersGiveTheIconsTheirLooksAndRedrawThemWhenTheyChange)
{
    SceneFolderCoordinator scenes;
    const QTemporaryDir home;
    AppearanceSettings looks(home.filePath(QStringLiteral("appearance.json")));
    scenes.setAppearance(&looks);
    context.sceneFolders = &scenes;
    bool reducesMotion = false;
    context.reducesMotion = [&reducesMotion] { return reducesMotion; };
    const QString world(64, u'c');
    auto paintings = std::make_shared<SceneVignetteSet>();
    paintings->recipeID = world;
    QImage red(8, 8, QImage::Format_RGBA8888_Premultiplied);
    red.fill(Qt::red);
    paintings->images = {red};
    DesktopStyle style = appearance.style();
    style.artwork = flatScenePainting(QStringLiteral("art"), Qt::darkBlue);
    style.sceneFolders = paintings;
    style.worldID = world;
    appearance.apply(style, false);
    QList<DesktopItem> folders;
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B")}) {
        DesktopItem folder;
        folder.name = folder.displayName = name;
        folder.url = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/") + name);
        folder.isDirectory = true;
        folders.append(folder);
    }
    store.setItems(folders);
    auto model = makeModel(true);
    DesktopRootView root(*model);
    const auto iconOf = [&](const DesktopItem &item) {
        return *root.scene()->iconGrid()->iconOf(item.url);
    };
    ASSERT_TRUE(root.scene()->iconGrid());
    // The one painting is placed on the first folder; the other shows it as a stand-in.
    EXPECT_TRUE(iconOf(folders[0]).sceneFrame);
    ASSERT_TRUE(iconOf(folders[0]).sceneVignette);
    EXPECT_EQ(iconOf(folders[0]).sceneVignette->image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(iconOf(folders[1]).sceneFrame);
    EXPECT_FALSE(iconOf(folders[1]).sceneVignette);

    // A framed folder with a picture is drawn with the icons; the washes of folders still waiting
    // for one stand still once the user asks for less motion.
    EXPECT_EQ(root.scene()->iconGrid()->sceneFolder(folders[1].url), nullptr);
    const auto grid = [&] { return root.scene()->iconGrid(); };
    EXPECT_FALSE(grid()->reduceMotion());
    reducesMotion = true;

    looks.setOverride(AppearanceOption::Labels, QStringLiteral("never"), world,
                      SceneFolderAssignments::key(folders[1]));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return iconOf(folders[1]).labelPlacement == LabelPlacement::Hidden; }));
    EXPECT_TRUE(grid()->reduceMotion());
    scenes.activity().startPainting(QSet<QString>{world});
    ASSERT_TRUE(QTest::qWaitFor([&] { return iconOf(folders[1]).painting != nullptr; }));
    EXPECT_EQ(iconOf(folders[0]).painting, nullptr); // it has its painting
}

TEST_F(DesktopSceneTest, AThousandItemsArePlacedAsideAndANewLookLaysNothingOutAgain)
{
    SceneFolderCoordinator scenes;
    const QTemporaryDir home;
    AppearanceSettings looks(home.filePath(QStringLiteral("appearance.json")));
    scenes.setAppearance(&looks);
    context.sceneFolders = &scenes;
    const QString world(64, u'd');
    auto paintings = std::make_shared<SceneVignetteSet>();
    paintings->recipeID = world;
    DesktopStyle style = appearance.style();
    style.artwork = flatScenePainting(QStringLiteral("art"), Qt::darkBlue);
    style.sceneFolders = paintings;
    style.worldID = world;
    appearance.apply(style, false);
    auto model = makeModel(true);
    DesktopRootView root(*model);
    DesktopIconGrid *grid = root.scene()->iconGrid();
    ASSERT_TRUE(grid);

    QList<DesktopItem> many;
    for (int i = 0; i < DesktopIconGrid::kLaidOutAtOnce * 2; ++i) {
        DesktopItem folder;
        folder.name = folder.displayName = QStringLiteral("folder %1").arg(i);
        folder.url = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/") + folder.name);
        folder.isDirectory = true;
        many.append(folder);
    }
    store.setItems(many);
    EXPECT_EQ(grid->iconCount(), 0) << "what was shown stays while the new content is placed";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return grid->iconCount() == many.size() && !grid->isPreparing(); }, 10000));

    // A look changes for one folder on screen: its icon takes it, and no icon is laid out again.
    const QUrl shown = grid->drawnURLs().first();
    const DesktopItem &item = *grid->item(shown);
    looks.setOverride(AppearanceOption::Labels, QStringLiteral("never"), world,
                      SceneFolderAssignments::key(item));
    bool laidOut = false;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        laidOut = laidOut || grid->isLayingOut();
        return grid->iconOf(shown)->labelPlacement == LabelPlacement::Hidden;
    }));
    EXPECT_FALSE(laidOut);
}

TEST_F(DesktopSceneTest, DrawsAPrimaryDisplay)
{
    const QSizeF display(720, 450);
    DesktopStyle style = appearance.style();
    style.wallpaper.kind = WallpaperKind::Solid;
    style.wallpaper.colors = {ThemeColor(0.16, 0.32, 0.45)};
    appearance.apply(style, false);
    context.living = &living;
    living.setOffer(LivingOffer{QStringLiteral("w1")});
    auto model = makeModel(true, display);
    DesktopRootView root(*model);
    root.resize(display.toSize());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return cache.cachedImage(style.wallpaper, display).has_value(); }));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return test::drawnAlone(root).pixelColor(4, 4) == QColor(41, 82, 115); }));
    const QString folder = QDir::tempPath() + QStringLiteral("/brivel-desktop-scene");
    QDir().mkpath(folder);
    for (double ratio : {1.0, 2.0}) {
        const QImage image = test::drawnAlone(root, ratio);
        image.save(folder + QStringLiteral("/primary@%1x.png").arg(ratio));
        // Wallpaper at the corner, the pill's fill over it at the bottom centre.
        EXPECT_EQ(image.pixelColor(int(4 * ratio), int(4 * ratio)), QColor(41, 82, 115));
        const QRectF room = *model->sceneLayout(root.scene()->style()).pillFrame;
        EXPECT_NE(image.pixelColor(int(room.center().x() * ratio), int(room.center().y() * ratio)),
                  image.pixelColor(int(4 * ratio), int(4 * ratio)));
        // The offer chip's fill one pill height above it.
        const QPoint chip(int(root.scene()->offerChip()->geometry().left() + 4),
                          int(room.top() - room.height()));
        EXPECT_NE(image.pixelColor(chip * ratio), image.pixelColor(int(4 * ratio), int(4 * ratio)));
    }
    // A revealed world blooms out of the centre over the old scene, held underneath.
    appearance.apply(style, true);
    EXPECT_TRUE(waitPartwayIn(root, 300)) << "the bloom ended before it was caught";
    test::drawnAlone(root).save(folder + QStringLiteral("/bloom.png"));
}

// Glass widgets drew a frosted tint over nothing: no one gave them the wallpaper under them.
// Regression test for issue 75.
TEST_F(DesktopSceneTest, AGlassWidgetBlursThePaintedWallpaperUnderItsBody)
{
    const QSizeF display(720, 450);
    // Red on the left half, blue on the right: a backdrop from the wrong place shows it.
    QImage painting(96, 64, QImage::Format_RGBA8888_Premultiplied);
    painting.fill(QColor(40, 60, 220));
    for (int y = 0; y < painting.height(); ++y)
        for (int x = 0; x < painting.width() / 2; ++x)
            painting.setPixelColor(x, y, QColor(220, 40, 40));
    const auto artwork = std::make_shared<ThemeArtwork>(
        QStringLiteral("halves"), painting, QMap<IconCategory, QImage>{}, ArtAnalysis{});
    {
        auto preparing = cache.prepareArt(artwork, display);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return cache.cachedArt(QStringLiteral("halves"), display).has_value(); }));
    }
    DesktopStyle style = appearance.style();
    style.artwork = artwork;
    style.widgetMaterial = WidgetMaterial::Glass;
    appearance.apply(style, false);
    test::FakeWidgetController widgets;
    DesktopWidget clock = DesktopWidget::defaultWidget();
    clock.kind = WidgetKind::Clock;
    widgets.setWidgets({clock});
    context.widgets = widgets.get();

    auto model = makeModel(true, display);
    DesktopRootView root(*model);
    root.resize(display.toSize());
    test::drawnAlone(root); // lays the window out as showing it would
    DesktopWidgetsLayer *layer = root.scene()->widgetsLayer();
    ASSERT_NE(layer, nullptr);
    ThemedWidgetSurface *surface = layer->surface(clock.id);
    ASSERT_NE(surface, nullptr);

    const auto sameColour = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                   + std::abs(a.blue() - b.blue())
               < 40;
    };
    // The wallpaper under the body at three points across it, each beside what the backdrop holds
    // there; none while there is no backdrop.
    const auto samples = [&] {
        QList<std::pair<QColor, QColor>> wallpaperAndBackdrop;
        const QImage backdrop = surface->backdrop();
        if (backdrop.isNull())
            return wallpaperAndBackdrop;
        const QImage wallpaper = root.wallpaperLayer()->grab().toImage();
        const QRectF body = surface->geometry().marginsRemoved(surface->outset());
        for (const QPointF share : {QPointF(0.1, 0.5), QPointF(0.5, 0.5), QPointF(0.9, 0.5)}) {
            const QPoint at(int(body.left() + share.x() * body.width()),
                            int(body.top() + share.y() * body.height()));
            wallpaperAndBackdrop.append(
                {wallpaper.pixelColor(root.wallpaperLayer()->mapFrom(&root, at)),
                 backdrop.pixelColor(int(share.x() * (backdrop.width() - 1)),
                                     int(share.y() * (backdrop.height() - 1)))});
        }
        return wallpaperAndBackdrop;
    };
    // The painting shows under the body (its wipe has settled) and the backdrop holds it.
    const auto settled = [&] {
        const auto pairs = samples();
        return !pairs.isEmpty() && std::ranges::all_of(pairs, [&](const auto &pair) {
            const auto [expected, got] = pair;
            return (sameColour(expected, QColor(220, 40, 40))
                    || sameColour(expected, QColor(40, 60, 220)))
                   && sameColour(got, expected);
        });
    };
    const auto expectMatches = [&](const char *when) {
        if (!QTest::qWaitFor(settled, 5000)) {
            for (const auto &[expected, got] : samples())
                ADD_FAILURE() << when << ": " << got.name().toStdString()
                              << " where the wallpaper is " << expected.name().toStdString();
        }
        ASSERT_FALSE(surface->backdrop().isNull()) << when;
        EXPECT_LE(surface->backdrop().width(),
                  surface->geometry().marginsRemoved(surface->outset()).width())
            << "a scaled-down copy, " << when;
    };
    expectMatches("where it was placed");

    // Moved to the other half, it takes the wallpaper there.
    const QRectF before = surface->geometry();
    widgets.store().setPosition(clock.id, model->sceneLayout(root.scene()->style()).display,
                                before.left() < display.width() / 2 ? 480 : 20, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        surface = layer->surface(clock.id);
        return surface && surface->geometry() != before;
    }));
    expectMatches("after a move");

    // Across the two halves, for a look: the glass shows the seam blurred.
    const QRectF apart = surface->geometry();
    const qint64 apartBackdrop = surface->backdrop().cacheKey();
    widgets.store().setPosition(clock.id, model->sceneLayout(root.scene()->style()).display, 250,
                                120);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        surface = layer->surface(clock.id);
        return surface && surface->geometry() != apart
               && surface->backdrop().cacheKey() != apartBackdrop;
    }));
    const QString folder = QDir::tempPath() + QStringLiteral("/brivel-desktop-scene");
    QDir().mkpath(folder);
    for (double ratio : {1.0, 2.0})
        test::drawnAlone(root, ratio).save(folder + QStringLiteral("/glass@%1x.png").arg(ratio));
}

// Every file that came or went redrew every icon's picture, as if the style had changed.
// Regression test for issue 91.
TEST_F(DesktopSceneTest, FilesComingAndGoingKeepTheIconsPictures)
{
    store.setItemCount(3);
    auto model = makeModel(true, QSizeF(720, 450));
    DesktopRootView root(*model);
    root.resize(720, 450);
    const auto grid = [&] { return root.scene()->iconGrid(); };
    ASSERT_TRUE(grid());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return grid()->iconCount() == 3 && !grid()->isPreparing(); }));
    const qsizetype drawn = grid()->picturesDrawn();
    ASSERT_GT(drawn, 0);

    store.setItemCount(5);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return grid()->iconCount() == 5 && !grid()->isPreparing(); }));
    store.setItemCount(2);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return grid()->iconCount() == 2 && !grid()->isPreparing(); }));
    EXPECT_EQ(grid()->picturesDrawn(), drawn) << "files of one kind share the pictures drawn";

    // A style taken draws them again.
    appearance.setStyle(appearance.style());
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid()->picturesDrawn() > drawn; }));
}

} // namespace
} // namespace brivel
