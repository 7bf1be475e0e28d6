// SPDX-License-Identifier: MIT
#include "engine/theme/ThemeController.h"

#include "engine/ThemeControllerFixture.h"

#include "art/pipeline/ArtCache.h"
#include "art/pipeline/ArtProducing.h"
#include "userfiles/DesktopIconPreferences.h"
#include "look/DesktopAppearance.h"
#include "desktop/widgets/WidgetFrameCoordinator.h"
#include "desktop/widgets/WidgetFrameStore.h"
#include "desktop/widgets/WidgetFramePainting.h"
#include "foundation/OneShotEvent.h"
#include "look/history/ThemeHistoryStore.h"
#include "foundation/NoticePresenting.h"
#include "living/LivingLightCoordinator.h"
#include "recipe/DockStyleMapping.h"
#include "look/AppearanceSettings.h"

#include "engine/ThemeEngineTestSupport.h"
#include "support/Await.h"
#include "support/LogCapture.h"
#include "support/WorkersHeld.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using namespace std::chrono_literals;
using test::await;

// ---------------------------------------------------------------------------------------------
// Staging

// Remembers every notice.
class NoticesSeen final : public NoticePresenting
{
public:
    void present(const QString &message, const QString &informativeText) override
    {
        notices.append({message, informativeText});
    }
    QList<std::pair<QString, QString>> notices;
};

TEST_F(ThemeControllerTest, AHistoryThatCouldNotBeReadIsToldOnceWithWhereItIsKept)
{
    test::writeFile(m_historyPath, "{\"version\": 1, \"entries\": [");
    NoticesSeen notices;
    engine().tellHistorySetAside(notices);
    engine().tellHistorySetAside(notices);
    ASSERT_EQ(notices.notices.size(), 1);
    EXPECT_EQ(notices.notices.first().first,
              QStringLiteral("Your earlier worlds couldn’t be read"));
    EXPECT_TRUE(notices.notices.first().second.contains(
        QStringLiteral("“history.corrupt.json” in ") + m_home.root() + QStringLiteral("/themes")))
        << qPrintable(notices.notices.first().second);

    // A history that reads is told nothing.
    m_engine.reset();
    NoticesSeen later;
    engine().tellHistorySetAside(later);
    EXPECT_TRUE(later.notices.isEmpty());
}

TEST_F(ThemeControllerTest, StagingUncachedArtKeepsThePreviousWorldOnScreen)
{
    const ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    test::LogCapture log;
    await(engine().stageWorld(w1, QStringLiteral("a harbour")));

    EXPECT_EQ(engine().history().currentRecipe(), w1);
    EXPECT_EQ(savedHistory().value(QStringLiteral("currentIndex")).toInt(), 1);
    EXPECT_EQ(engine().stagedRecipeID(), ThemeController::recipeID(w1));
    EXPECT_TRUE(engine().explicitApplyPending());
    EXPECT_EQ(installedWorld(), QString()); // the start-up style was never replaced
    EXPECT_TRUE(log.contains(
        QStringLiteral("Staged a new world; the current one stays on screen while it is painted")));
    EXPECT_TRUE(m_producer.requests.isEmpty());
}

TEST_F(ThemeControllerTest, APaintingThatCouldNotBeKeptIsShownButNoWorldRefersToIt)
{
    const ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    await(engine().stageWorld(w1, QStringLiteral("a harbour")));
    m_producer.notKept = QStringLiteral("No space left on device");
    const ArtPaintResult result = await(engine().paintCurrentWorld(true));
    EXPECT_EQ(result.kind(), ArtPaintResult::Kind::Painted);
    EXPECT_EQ(result.notKept(), QStringLiteral("No space left on device"));
    EXPECT_TRUE(engine().appearance()->style().artwork) << "shown, as it was paid for";
    EXPECT_FALSE(engine().history().currentEntry().artID) << "recorded nowhere";
    EXPECT_FALSE(savedHistory()
                     .value(QStringLiteral("entries"))
                     .toArray()
                     .last()
                     .toObject()
                     .contains(QStringLiteral("artID")));
}

TEST_F(ThemeControllerTest, StagingCachedOrArtlessWorldsShowsThemAtOnce)
{
    const ThemeRecipe cached = themeWorld(QStringLiteral("Harbour"),
                                          QStringLiteral("a lighthouse"));
    storePainting(cached);
    ThemeRecipe artless = ThemeRecipe::defaultRecipe();
    artless.name = QStringLiteral("Plain");

    for (const ThemeRecipe &recipe : {cached, artless}) {
        SCOPED_TRACE(recipe.name.toStdString());
        test::LogCapture log;
        await(engine().stageWorld(recipe, std::nullopt));
        EXPECT_EQ(engine().stagedRecipeID(), std::nullopt);
        EXPECT_EQ(installedWorld(), ThemeController::recipeID(recipe));
        EXPECT_EQ(engine().appearance()->style().artwork != nullptr, recipe.art.has_value());
        EXPECT_FALSE(log.contains(QStringLiteral("Staged a new world")));
    }
    EXPECT_EQ(engine().history().entries.size(), 3);
}

TEST_F(ThemeControllerTest, ShowingAPaintedWorldAsksForItsWidgetFrame)
{
    // Nothing stored and no painter: the coordinator reads the disk and answers none. The request
    // crossing into the coroutine was once freed twice (only a sanitizer or a crash showed it).
    QTemporaryDir frames;
    WidgetFrameCoordinator coordinator(WidgetFrameStore{frames.path()}, nullptr);
    m_with.widgetFrames = &coordinator;
    const ThemeRecipe world = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    storePainting(world);

    await(engine().stageWorld(world, std::nullopt));
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator.request().has_value(); }, 5000));
    EXPECT_EQ(coordinator.request()->recipeID, ThemeController::recipeID(world));
    // The disk read comes back.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000)) << "the read never ended";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(coordinator.art(), nullptr);
}

// Paints a plain frame for each request; a painting asked for while `gate` is set waits for it.
class GatedFramePainter final : public WidgetFramePainting
{
public:
    QCoro::Task<WidgetFramePaintResult> paint(WidgetFrameRequest request) override
    {
        if (gate)
            co_await *gate;
        if (fails)
            co_return WidgetFramePaintResult{nullptr, std::nullopt, QStringLiteral("the prompt"),
                                             0.04};
        QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(120, 80, 40));
        auto art = std::make_shared<const WidgetFrameArt>(request.recipeID, image,
                                                          ThemeColor(0.5, 0.3, 0.2, 1));
        co_return WidgetFramePaintResult{art, QByteArray("png"), QStringLiteral("the prompt"),
                                         0.04};
    }

    std::optional<OneShotEvent> gate;
    bool fails = false;
};

// A widget shows one world's look at a time: while the next world's frame is being painted the
// widgets keep the frame they show, then take the new world's whole once it comes.
TEST_F(ThemeControllerTest, WidgetsKeepTheirFrameUntilTheNextWorldsIsPainted)
{
    QTemporaryDir frames;
    auto painter = std::make_shared<GatedFramePainter>();
    WidgetFrameCoordinator coordinator(WidgetFrameStore{frames.path()}, painter);
    m_with.widgetFrames = &coordinator;
    const ThemeRecipe first = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    const ThemeRecipe second = themeWorld(QStringLiteral("Orchard"),
                                          QStringLiteral("an apple tree"));
    storePainting(first);
    storePainting(second);
    const auto shownFrame = [&]() -> QString {
        const std::optional<WidgetFrameTokens> &frame = engine().appearance()->style().widgetFrame;
        return frame && frame->art ? frame->art->recipeID() : QString();
    };

    await(engine().stageWorld(first, std::nullopt));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shownFrame() == ThemeController::recipeID(first); }, 5000));

    painter->gate.emplace();
    await(engine().stageWorld(second, std::nullopt));
    ASSERT_EQ(installedWorld(), ThemeController::recipeID(second));
    EXPECT_EQ(shownFrame(), ThemeController::recipeID(first))
        << "the bare material came in between";
    painter->gate->fire();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return shownFrame() == ThemeController::recipeID(second); }, 5000));

    // A frame whose painting fails: the world's bare material then, not the last world's frame.
    const ThemeRecipe third = themeWorld(QStringLiteral("Quarry"), QStringLiteral("a stone arch"));
    storePainting(third);
    painter->gate.reset();
    painter->fails = true;
    await(engine().stageWorld(third, std::nullopt));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownFrame().isEmpty(); }, 5000))
        << qPrintable(shownFrame());
    EXPECT_TRUE(engine().appearance()->style().widgetFrame.has_value());
}

// ---------------------------------------------------------------------------------------------
// The reveal in parts

TEST_F(ThemeControllerTest, AnEndlessObjectsPartRevealsAtTheGraceLimit)
{
    m_symbols.startEndlessWorker();
    m_with.appSymbols = &m_symbols;
    const QStringList dockApps{dockAppEntry(QStringLiteral("org.gnome.Nautilus")),
                               dockAppEntry(QStringLiteral("firefox"))};
    m_with.dockAppPaths = [dockApps]() { return dockApps; };
    ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    ThemeDock dock = derivedDock(w1);
    dock.appIcons = DockAppIcons{DockAppIconStyle::Painted, DockTintEffect::Gold, 0.5};
    w1.dock = dock;
    await(engine().stageWorld(w1, std::nullopt));

    test::LogCapture log;
    const ArtPaintResult result = await(engine().paintCurrentWorld(true));

    EXPECT_EQ(result.kind(), ArtPaintResult::Kind::Painted);
    EXPECT_TRUE(log.contains(QStringLiteral(
        "New world ready in 37.3 sec (wallpaper 12.3 sec); revealed at the grace limit, the rest "
        "still painting")));
    EXPECT_EQ(m_sleeper.requested(), (QList<std::chrono::milliseconds>{25s}));
    EXPECT_EQ(engine().lastRevealSeconds(), 37.3);
    EXPECT_EQ(engine().lastRevealParts(), std::nullopt); // the objects part is still painting
    EXPECT_EQ(m_symbols.requested,
              (QStringList{QStringLiteral("org.gnome.Nautilus"), QStringLiteral("firefox"),
                           QStringLiteral("brivel.minimized")}));
    EXPECT_TRUE(engine().appearance()->revealsWorld());
    EXPECT_EQ(installedWorld(), ThemeController::recipeID(w1));
    EXPECT_EQ(engine().stagedRecipeID(), std::nullopt);

    m_symbols.workerDone.fire();
    ASSERT_TRUE(engine().lastRevealParts().has_value());
    EXPECT_EQ(engine().lastRevealParts()->wallpaperSeconds, 12.3);
}

TEST_F(ThemeControllerTest, QuickPartsRevealWithTheWallpaper)
{
    m_with.appSymbols = &m_symbols; // the world's app icons are not painted: no objects part
    m_with.sceneFolders = &m_scenes;
    const ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    await(engine().stageWorld(w1, std::nullopt));

    test::LogCapture log;
    await(engine().paintCurrentWorld(true));

    EXPECT_TRUE(log.contains(
        QStringLiteral("New world ready in 12.3 sec (wallpaper 12.3 sec); everything painted")));
    EXPECT_TRUE(m_symbols.requested.isEmpty());
    EXPECT_EQ(m_scenes.painted, QStringList{ThemeController::recipeID(w1)});
    EXPECT_EQ(engine().lastRevealParts(), (ThemeController::RevealParts{12.3, 0, 0}));
    EXPECT_TRUE(engine().appearance()->revealsWorld());

    // Showing any world that was not staged installs without the reveal flag.
    await(engine().undo());
    EXPECT_FALSE(engine().appearance()->revealsWorld());
}

// ---------------------------------------------------------------------------------------------
// Undo, redo, reset and the observed history

TEST_F(ThemeControllerTest, UndoRedoAndResetMoveOnlyWhereThereIsSomewhereToGo)
{
    EXPECT_FALSE(await(engine().undo()));
    EXPECT_FALSE(QFile::exists(m_historyPath));
    EXPECT_FALSE(await(engine().reset(QStringLiteral("start over"))));

    ThemeRecipe w1 = ThemeRecipe::defaultRecipe();
    w1.name = QStringLiteral("One");
    ThemeRecipe w2 = ThemeRecipe::defaultRecipe();
    w2.name = QStringLiteral("Two");
    await(engine().applyWorld(w1, std::nullopt, std::nullopt));
    await(engine().applyWorld(w2, std::nullopt, std::nullopt));
    EXPECT_FALSE(await(engine().redo()));

    EXPECT_TRUE(await(engine().undo()));
    EXPECT_EQ(installedWorld(), ThemeController::recipeID(w1));
    EXPECT_EQ(engine().shownRecipeID(), ThemeController::recipeID(w1));
    EXPECT_EQ(savedHistory().value(QStringLiteral("currentIndex")).toInt(), 1);

    EXPECT_TRUE(await(engine().redo()));
    EXPECT_EQ(installedWorld(), ThemeController::recipeID(w2));

    EXPECT_TRUE(await(engine().reset(QStringLiteral("start over"))));
    EXPECT_EQ(engine().history().entries.size(), 4);
    EXPECT_EQ(engine().history().currentEntry().wish, QStringLiteral("start over"));
}

TEST_F(ThemeControllerTest, AnEqualHistoryWriteNotifiesNobody)
{
    QSignalSpy changes(&engine(), &ThemeController::historyChanged);
    engine().setHistory(engine().history());
    EXPECT_EQ(changes.count(), 0);
    ThemeHistory other = engine().history();
    other.push(ThemeRecipe::defaultRecipe(), QStringLiteral("again"), m_clock.now());
    engine().setHistory(other);
    EXPECT_EQ(changes.count(), 1);
}

// ---------------------------------------------------------------------------------------------
// Painting the current world

TEST_F(ThemeControllerTest, PaintingNotAllowedWithNothingCachedIsNotCached)
{
    const ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    await(engine().applyWorld(w1, std::nullopt, std::nullopt));
    EXPECT_EQ(await(engine().paintCurrentWorld(false)), ArtPaintResult::notCached());
    EXPECT_EQ(engine().artActivity(), ArtActivity::idle());
    EXPECT_TRUE(m_producer.requests.isEmpty());
}

// At a start the screen, the icon size and the settings settle while the current world's
// painting is read: the world shows once, with its painting, instead of without it first.
TEST_F(ThemeControllerTest, AtTheStartChangesWhileThePaintingIsReadShowTheWorldOnceWithIt)
{
    const ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    saveCurrentWorld(w1);
    storePainting(w1);
    QSignalSpy revisions(engine().appearance(), &DesktopAppearance::revisionChanged);

    std::optional<ArtPaintResult> settled;
    // The painting's read waits for a worker until the changes are made, as on a busy machine;
    // a read that finished first would rightly show the changes again after it.
    test::WorkersHeld workers;
    auto settling = [](ThemeController *engine,
                       std::optional<ArtPaintResult> *out) -> QCoro::Task<> {
        *out = co_await engine->paintCurrentWorld(false);
    }(&engine(), &settled);
    engine().reapplyCurrentLook();
    engine().iconPreferencesChanged();
    workers.release();
    ASSERT_TRUE(QTest::qWaitFor([&settled]() { return settled.has_value(); }));
    QTest::qWait(20); // the icon change's deferred redraw, had it run

    EXPECT_EQ(*settled, ArtPaintResult::cached());
    EXPECT_EQ(installedWorld(), ThemeController::recipeID(w1));
    EXPECT_NE(engine().appearance()->style().artwork, nullptr);
    EXPECT_EQ(revisions.count(), 1);
}

// Between the starting look and the reading of the painting the Dock reserves its strip and
// the settings settle: the world still shows once, with its painting, for the displays of then.
TEST_F(ThemeControllerTest, AtTheStartChangesBeforeThePaintingIsReadShowTheWorldOnceWithIt)
{
    const ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    saveCurrentWorld(w1);
    DesktopIconPreferences preferences;
    preferences.setSize(DesktopIconSize::Showcase);
    m_with.iconPreferences = &preferences;
    storePainting(w1);
    QSignalSpy revisions(engine().appearance(), &DesktopAppearance::revisionChanged);

    engine().startInCurrentLook();
    m_screens = {QSizeF(1600, 900)};
    engine().displaysChanged();
    engine().reapplyCurrentLook();
    engine().iconPreferencesChanged();
    EXPECT_FALSE(QTest::qWaitFor([&revisions] { return revisions.count() > 0; }, 300))
        << "a show without the painting";

    EXPECT_EQ(await(engine().paintCurrentWorld(false)), ArtPaintResult::cached());
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine().appearance()->style().artwork != nullptr; }));
    EXPECT_EQ(engine().appearance()->style().iconSize, 1600 * 0.075);
    EXPECT_EQ(revisions.count(), 1);
}

// The start reads the painting while the desktop and the Dock come up: the world's first show
// takes that reading, and a world made current meanwhile is read afresh.
TEST_F(ThemeControllerTest, AtTheStartThePaintingReadAheadIsShownForItsWorldOnly)
{
    const ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    saveCurrentWorld(w1);
    const QString key1 = storePainting(w1);

    engine().prefetchCurrentLook();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000)) << "the reading never ended";
    QCoreApplication::sendPostedEvents(); // its result reaches the main thread
    // Gone from the disk: only the reading done ahead can show it now.
    m_producer.cache().remove(key1);
    EXPECT_EQ(await(engine().paintCurrentWorld(false)), ArtPaintResult::cached());
    ASSERT_NE(engine().appearance()->style().artwork, nullptr);
    EXPECT_EQ(engine().appearance()->style().artwork->id(), key1);

    // A reading ahead serves the world it was made for, once.
    m_producer.store(key1);
    engine().prefetchCurrentLook();
    const ThemeRecipe w2 = themeWorld(QStringLiteral("Meadow"), QStringLiteral("a hare"));
    engine().recordStagedWorld(w2, QStringLiteral("a meadow"));
    const QString key2 = storePainting(w2);
    EXPECT_EQ(await(engine().paintCurrentWorld(false)), ArtPaintResult::cached());
    ASSERT_NE(engine().appearance()->style().artwork, nullptr);
    EXPECT_EQ(engine().appearance()->style().artwork->id(), key2);
}

namespace {

// A world whose Dock shows painted objects.
ThemeRecipe paintedObjectsWorld()
{
    ThemeRecipe world = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    world.dock = derivedDock(world);
    world.dock->appIcons = DockAppIcons{DockAppIconStyle::Painted, DockAppIcons().tint, 0.5};
    return world;
}

} // namespace

// A start that waited for the reading ahead shows the world whole in the views' first frames,
// its Dock objects included, and its first show changes nothing they draw. The news of the show
// waits for that first show, once the desktop and the Dock run.
TEST_F(ThemeControllerTest, AtTheStartAWorldReadAheadShowsWholeAndIsToldAtItsFirstShow)
{
    m_with.appSymbols = &m_symbols;
    const ThemeRecipe w1 = paintedObjectsWorld();
    const QString id = ThemeController::recipeID(w1);
    // The world names its own painting, as a wish's world does, not the one its recipe asks.
    const QString key1 = QStringLiteral("a1").repeated(32);
    ThemeHistory history = ThemeHistory::starting(ThemeRecipe::defaultRecipe(), m_clock.now());
    history.push(w1, QStringLiteral("a harbour"), m_clock.now());
    history.currentEntry().artID = key1;
    ASSERT_TRUE(ThemeHistoryStore(m_historyPath).save(history));
    m_producer.store(key1);
    QSignalSpy presented(&engine(), &ThemeController::worldPresented);

    engine().prefetchCurrentLook();
    EXPECT_TRUE(engine().isPrefetching());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine().isPrefetching(); }, 5000));
    engine().startInCurrentLook();
    const DesktopStyle starting = engine().appearance()->style();
    ASSERT_NE(starting.artwork, nullptr);
    EXPECT_EQ(starting.artwork->id(), key1);
    EXPECT_EQ(starting.worldID, id);
    ASSERT_NE(starting.appSymbols, nullptr);
    EXPECT_EQ(starting.appSymbols->recipeID, id);
    EXPECT_EQ(presented.count(), 0);
    // A look made again meanwhile (the folder pictures changed, say) shows, and still waits.
    await(engine().reapplyCurrentLook());
    EXPECT_EQ(presented.count(), 0);
    const qint64 revision = engine().appearance()->revision();
    const std::shared_ptr<const AppSymbolSet> symbols = engine().appearance()->style().appSymbols;

    EXPECT_EQ(await(engine().paintCurrentWorld(false)), ArtPaintResult::cached());
    EXPECT_EQ(presented.count(), 1);
    EXPECT_EQ(engine().appearance()->revision(), revision);
    EXPECT_EQ(engine().appearance()->style().appSymbols, symbols);
    EXPECT_EQ(m_symbols.worlds, (QStringList{id, id}));
}

// With the painting read but the world's Dock objects still loading, the start shows the
// painting in the starting look, and the first show still shows the world, with the look made
// ahead.
TEST_F(ThemeControllerTest, AtTheStartAPaintingReadBeforeItsLookIsShownWithTheLookOnceMade)
{
    m_with.appSymbols = &m_symbols;
    const ThemeRecipe w1 = paintedObjectsWorld();
    const QString id = ThemeController::recipeID(w1);
    saveCurrentWorld(w1);
    const QString key1 = storePainting(w1);
    m_symbols.holdFor = id;

    engine().prefetchCurrentLook();
    EXPECT_EQ(m_symbols.worlds, QStringList{id}); // read beside the painting, and held
    // The start comes once the painting is read, whenever that is.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            engine().startInCurrentLook();
            return engine().appearance()->style().artwork != nullptr;
        },
        5000));
    const DesktopStyle starting = engine().appearance()->style();
    EXPECT_EQ(starting.artwork->id(), key1);
    EXPECT_EQ(starting.worldID, std::nullopt); // still the starting look, replaced at once

    QTimer::singleShot(0, &engine(), [this] { m_symbols.hold.fire(); });
    EXPECT_EQ(await(engine().paintCurrentWorld(false)), ArtPaintResult::cached());
    EXPECT_EQ(installedWorld(), id);
    EXPECT_EQ(engine().appearance()->style().artwork, starting.artwork);
    ASSERT_NE(engine().appearance()->style().appSymbols, nullptr);
    EXPECT_EQ(m_symbols.worlds, QStringList{id});
}

// The desktop and the Dock come up before the painting is read: they start in the world's style
// as it shows with its painting (the painting's colours, its shelf), and its first show then
// replaces that look at once.
TEST_F(ThemeControllerTest, AtTheStartTheViewsTakeTheWorldsStyleBeforeItsPainting)
{
    const ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    saveCurrentWorld(w1);
    storePainting(w1);

    engine().startInCurrentLook();
    const DesktopStyle starting = engine().appearance()->style();
    EXPECT_EQ(starting.artwork, nullptr);
    EXPECT_EQ(starting.worldID, std::nullopt);
    EXPECT_EQ(engine().appearance()->revision(), 0);

    EXPECT_EQ(await(engine().paintCurrentWorld(false)), ArtPaintResult::cached());
    const DesktopStyle shown = engine().appearance()->style();
    ASSERT_NE(shown.artwork, nullptr);
    EXPECT_NE(shown.palette, w1.palette); // the painting's colours, not the recipe's
    EXPECT_EQ(starting.palette, shown.palette);
    EXPECT_EQ(starting.labelColor, shown.labelColor);
    EXPECT_EQ(starting.labelFont, shown.labelFont);
    EXPECT_EQ(starting.dock.shelf, shown.dock.shelf);
    EXPECT_EQ(starting.dock.shelfColor, shown.dock.shelfColor);
    EXPECT_EQ(starting.dock.frameMaterial.has_value(), shown.dock.frameMaterial.has_value());
    EXPECT_TRUE(starting.dock.frameMaterial.has_value());
    EXPECT_EQ(starting.iconSize, shown.iconSize);

    // Once a world is on screen, a late call leaves it.
    engine().startInCurrentLook();
    EXPECT_EQ(engine().appearance()->style().artwork, shown.artwork);
}

// With nothing on screen and no painting to read, the start shows the world without one.
TEST_F(ThemeControllerTest, AtTheStartAWorldWithoutItsPaintingShowsItsColours)
{
    const ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    saveCurrentWorld(w1);

    EXPECT_EQ(await(engine().paintCurrentWorld(false)), ArtPaintResult::notCached());
    EXPECT_EQ(installedWorld(), ThemeController::recipeID(w1));
    EXPECT_EQ(engine().appearance()->style().artwork, nullptr);
}

TEST_F(ThemeControllerTest, AnOverlappingRunSupersedesTheEarlierOne)
{
    const ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    await(engine().applyWorld(w1, std::nullopt, std::nullopt));
    engine().setArtActivity(ArtActivity::idle());
    m_producer.hold = true;

    std::optional<ArtPaintResult> first;
    auto firstRun = [](ThemeController *engine,
                       std::optional<ArtPaintResult> *out) -> QCoro::Task<> {
        *out = co_await engine->paintCurrentWorld(true);
    }(&engine(), &first);
    ASSERT_TRUE(QTest::qWaitFor([this]() { return m_producer.requests.size() == 1; }));
    m_producer.hold = false;

    EXPECT_EQ(await(engine().paintCurrentWorld(true)).kind(), ArtPaintResult::Kind::Painted);
    m_producer.release.fire();
    ASSERT_TRUE(QTest::qWaitFor([&first]() { return first.has_value(); }));
    EXPECT_EQ(*first, ArtPaintResult::superseded());
    EXPECT_EQ(engine().artActivity(), ArtActivity::idle());
}

TEST_F(ThemeControllerTest, ARejectedRepaintKeepsTheColorsAndSaysSo)
{
    const ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    await(engine().applyWorld(w1, std::nullopt, std::nullopt));
    m_producer.error = ImageGenerationError::rejected(QStringLiteral("Bad subject"));
    test::LogCapture log;

    const ArtPaintResult result = await(engine().paintCurrentWorld(true));

    EXPECT_EQ(result, ArtPaintResult::failed(*m_producer.error));
    EXPECT_EQ(engine().artActivity(),
              ArtActivity::failed(
                  QStringLiteral("The painter declined that one. Kept the colors and fonts.")));
    EXPECT_TRUE(log.contains(QStringLiteral("Art failed: ")));
}

struct ThemeZoneCase
{
    const char *name;
    double scale;
    GridDensity density;
    ArtPromptBuilder::IconZone zone;
};

TEST_F(ThemeControllerTest, IconZoneFollowsScaleAndDensity)
{
    const ThemeZoneCase cases[] = {
        {"large airy", 1.2, GridDensity::Airy, ArtPromptBuilder::IconZone::Third},
        {"large regular", 1.2, GridDensity::Regular, ArtPromptBuilder::IconZone::Quarter},
        {"plain airy", 1.0, GridDensity::Airy, ArtPromptBuilder::IconZone::Quarter},
        {"limit regular", 1.15, GridDensity::Regular, ArtPromptBuilder::IconZone::Fifth},
    };
    for (const ThemeZoneCase &c : cases) {
        SCOPED_TRACE(c.name);
        ThemeRecipe recipe = themeWorld(QStringLiteral("Zone"), QStringLiteral("a tower"));
        recipe.icons.sizeScale = c.scale;
        recipe.grid.density = c.density;
        const std::optional<ArtRequest> request = engine().artRequest(recipe, true);
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->iconZone, c.zone);
        EXPECT_FALSE(request->lanes);
    }
}

// ---------------------------------------------------------------------------------------------
// Desktop icons, world options and the Dock's app-icon style

TEST_F(ThemeControllerTest, TheIconPreferenceScalesTheRecipesMetrics)
{
    DesktopIconPreferences preferences;
    preferences.setSize(DesktopIconSize::Large);
    preferences.setNames(DesktopNameVisibility::Always);
    m_with.iconPreferences = &preferences;
    DesktopStyle style = DesktopStyle::standard();
    style.iconSize = 64;
    style.cellSize = QSizeF(96, 110);
    style.gridSpacing = QSizeF(24, 30);
    style.labelPlacement = LabelPlacement::OnHover;
    test::LogCapture log;

    const DesktopStyle sized = engine().applyDesktopIcons(style);

    EXPECT_EQ(sized.iconSize, 128);
    EXPECT_EQ(sized.cellSize, QSizeF(160, 174));
    EXPECT_EQ(sized.gridSpacing, QSizeF(48, 60));
    EXPECT_EQ(sized.labelPlacement, LabelPlacement::Below);
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Desktop icons: large → 128 pt (setting large, world's own false), names below")));
}

// Showcase icons are a share of the display: a display of another size makes the look again;
// a changed work area (the same sizes) or icons of a fixed size leave the look on screen.
TEST_F(ThemeControllerTest, TheLookFollowsTheDisplaysSizeOnlyForShowcaseIcons)
{
    DesktopIconPreferences preferences;
    preferences.setSize(DesktopIconSize::Showcase);
    m_with.iconPreferences = &preferences;
    m_screens = {QSizeF(1920, 1080)};
    await(engine().applyWorld(themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse")),
                              std::nullopt, std::nullopt));
    QSignalSpy revisions(engine().appearance(), &DesktopAppearance::revisionChanged);

    engine().displaysChanged();
    QTest::qWait(20); // room for a new look, which must not come
    EXPECT_EQ(revisions.count(), 0) << "the work area alone changed";

    m_screens = {QSizeF(2560, 1440)};
    engine().displaysChanged();
    ASSERT_TRUE(QTest::qWaitFor([&revisions] { return revisions.count() == 1; }));
    EXPECT_EQ(engine().appearance()->style().iconSize, 2560 * 0.075);

    preferences.setSize(DesktopIconSize::Large);
    engine().iconPreferencesChanged();
    ASSERT_TRUE(QTest::qWaitFor([&revisions] { return revisions.count() == 2; }));
    m_screens = {QSizeF(1920, 1080)};
    engine().displaysChanged();
    QTest::qWait(20); // room for a new look, which must not come
    EXPECT_EQ(revisions.count(), 2) << "icons of a fixed size";
}

TEST_F(ThemeControllerTest, AnUnknownWeatherValueGivesNoAmbientEffect)
{
    AppearanceSettings customization;
    customization.setGlobal([](AppearanceOption option) -> std::optional<QString> {
        if (option == AppearanceOption::WeatherEffects)
            return QStringLiteral("lava");
        return std::nullopt;
    });
    m_with.customization = &customization;
    DesktopStyle style = DesktopStyle::standard();
    style.worldID = QStringLiteral("a").repeated(64);
    style.suggestedAmbient = ThemeAmbient{
        AmbientEffect::Snow, AmbientIntensity::High, {ThemeColor(1, 1, 1)}};

    EXPECT_EQ(engine().applyWorldOptions(style, false).ambient,
              (ThemeAmbient{AmbientEffect::None, AmbientIntensity::High, {ThemeColor(1, 1, 1)}}));
}

TEST_F(ThemeControllerTest, SettingTheDockIconStyleKeepsTintAndWritesADock)
{
    ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    w1.dock = std::nullopt;
    await(engine().applyWorld(w1, std::nullopt, std::nullopt));
    const DockAppIcons before = resolvedAppIcons(w1);

    await(engine().setDockAppIconStyle(DockAppIconStyle::Framed));

    const ThemeRecipe now = engine().history().currentRecipe();
    ASSERT_TRUE(now.dock && now.dock->appIcons);
    EXPECT_EQ(*now.dock->appIcons,
              (DockAppIcons{DockAppIconStyle::Framed, before.tint, before.tintStrength}));
    const QJsonArray saved = savedHistory().value(QStringLiteral("entries")).toArray();
    const QJsonObject savedDock = saved.at(1)
                                      .toObject()
                                      .value(QStringLiteral("recipe"))
                                      .toObject()
                                      .value(QStringLiteral("dock"))
                                      .toObject();
    EXPECT_EQ(savedDock.value(QStringLiteral("appIcons")).toObject(), now.dock->appIcons->toJson());
    EXPECT_EQ(m_recorder.recorded, QList<ThemeRecipe>{now});
    EXPECT_EQ(engine().appearance()->style().dock.appIcons.style, DockAppIconStyle::Framed);
}

TEST_F(ThemeControllerTest, AChosenIconStyleShowsOnAWorldWhosePlainDockAwaitsItsDesign)
{
    // The recipe model's plain palette dock on a world with art: the world shows the dock derived
    // from its art until a design replaces it, and the style chosen meanwhile must show too.
    ThemeRecipe world = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    ThemeRecipe artless = world;
    artless.art.reset();
    world.dock = derivedDock(artless);
    ASSERT_TRUE(isDerivedDock(*world.dock, world));
    await(engine().applyWorld(world, std::nullopt, std::nullopt));
    const DockShelf shownShelf = engine().appearance()->style().dock.shelf;
    ASSERT_NE(engine().appearance()->style().dock.appIcons.style, DockAppIconStyle::Tinted);

    await(engine().setDockAppIconStyle(DockAppIconStyle::Tinted));

    EXPECT_EQ(engine().appearance()->style().dock.appIcons.style, DockAppIconStyle::Tinted);
    EXPECT_EQ(resolvedAppIcons(engine().history().currentRecipe()).style, DockAppIconStyle::Tinted);
    EXPECT_EQ(engine().appearance()->style().dock.shelf, shownShelf) << "the dock it showed";
}

// ---------------------------------------------------------------------------------------------
// Faults mended

TEST_F(ThemeControllerTest, ASlowOlderShowDoesNotPutBackAWorldTheUserLeft)
{
    m_with.appSymbols = &m_symbols;
    const ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    ThemeDock dock = derivedDock(w1);
    dock.appIcons = DockAppIcons{DockAppIconStyle::Painted, DockAppIcons().tint, 0.5};
    ThemeRecipe painted = w1;
    painted.dock = dock;
    storePainting(painted);
    m_symbols.holdFor = ThemeController::recipeID(painted);

    bool applied = false;
    auto slow = [](ThemeController *engine, ThemeRecipe recipe, bool *done) -> QCoro::Task<> {
        co_await engine->applyWorld(recipe, std::nullopt, std::nullopt);
        *done = true;
    }(&engine(), painted, &applied);
    ASSERT_TRUE(QTest::qWaitFor([this]() { return !m_symbols.worlds.isEmpty(); }));

    EXPECT_TRUE(await(engine().undo()));
    const QString w0 = ThemeController::recipeID(ThemeRecipe::defaultRecipe());
    EXPECT_EQ(installedWorld(), w0);

    m_symbols.hold.fire();
    ASSERT_TRUE(QTest::qWaitFor([&applied]() { return applied; }));
    EXPECT_EQ(installedWorld(), w0);
    EXPECT_EQ(engine().shownRecipeID(), w0);
}

TEST_F(ThemeControllerTest, AStagedWorldWhoseWallpaperFailsIsShownWithoutArt)
{
    const ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    await(engine().stageWorld(w1, std::nullopt));
    m_producer.error = ImageGenerationError::network(QStringLiteral("offline"));

    const ArtPaintResult result = await(engine().paintCurrentWorld(true));

    EXPECT_EQ(result.kind(), ArtPaintResult::Kind::Failed);
    EXPECT_EQ(installedWorld(), ThemeController::recipeID(w1));
    EXPECT_EQ(engine().appearance()->style().artwork, nullptr);
    EXPECT_EQ(engine().stagedRecipeID(), std::nullopt);
    EXPECT_EQ(engine().artActivity(),
              ArtActivity::failed(QStringLiteral(
                  "Brivel is busy painting — your world is saved and will finish shortly.")));
}

TEST_F(ThemeControllerTest, AnEntrysOwnPaintingIsShownBeforeTheRequestsOne)
{
    const ThemeRecipe w1 = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    const QString requestKey = m_producer.cacheKey(*engine().artRequest(w1, false));
    const QString libraryArt = QStringLiteral("b").repeated(64);
    m_producer.store(requestKey);
    m_producer.store(libraryArt);

    await(engine().applyWorld(w1, std::nullopt, libraryArt));

    ASSERT_NE(engine().appearance()->style().artwork, nullptr);
    EXPECT_EQ(engine().appearance()->style().artwork->id(), libraryArt);
    EXPECT_EQ(engine().history().currentEntry().artID, libraryArt);
}

} // namespace
} // namespace brivel
