// SPDX-License-Identifier: MIT
#include "ai/ImageGenerating.h"
#include "folders/SceneFolderCoordinator.h"
#include "folders/SceneFolderDirectionError.h"
#include "foundation/SerialWrites.h"
#include "foundation/Preferences.h"
#include "look/AppearanceSettings.h"
#include "symbols/AppSymbolActivity.h"
#include "support/Await.h"
#include "support/FakeSleeper.h"
#include "support/LocaleScope.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "FolderWorldReaderFake.h"
#include "VignettePaintings.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QCoroTimer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace brivel {
namespace {

class CoordinatorFakeDirector final : public SceneFolderDirecting
{
public:
    QCoro::Task<SceneFolderDirection> direct(SceneFolderWorld world, QStringList names) override
    {
        ++calls;
        asked.append(world);
        lastNames = names;
        if (hold)
            co_await *hold;
        if (error)
            std::rethrow_exception(error);
        SceneFolderDirection copy = direction; // returning the member itself would move it away
        co_return copy;
    }
    SceneFolderDirection direction{{u"s0"_s, u"s1"_s, u"s2"_s}, 0.023, std::nullopt};
    std::exception_ptr error;
    OneShotEvent *hold = nullptr;
    int calls = 0;
    QStringList lastNames;
    QList<SceneFolderWorld> asked;
};

class CoordinatorFakePainter final : public SceneVignettePainting
{
public:
    QCoro::Task<SceneVignettePaintResult> paint(SceneVignetteRequest request) override
    {
        requests.append(request);
        SceneVignettePaintResult copy = result;
        co_return copy;
    }
    SceneVignettePaintResult result;
    QList<SceneVignetteRequest> requests;
};

class SceneFolderCoordinatorTest : public test::TestHomeTest
{
protected:
    SceneFolderCoordinatorTest()
    {
        m_painter->result.vignettes = QList<QImage>(11, test::vignettePainting(384));
        m_painter->result.costUSD = 0.1;
        m_painter->result.prompt = u"sheet"_s;
        m_sleeper->setHolding(true);
        m_coordinator.setSleeper(m_sleeper);
        m_reader.world = [this](const QString &id) {
            return id == m_world.recipeID ? std::optional(m_world) : std::nullopt;
        };
        m_coordinator.setWorldReader(&m_reader);
    }

    void storeRecord(int subjects, std::optional<qint64> pixels,
                     std::optional<bool> imported = std::nullopt)
    {
        SceneVignetteRecord record;
        for (int i = 0; i < subjects; ++i)
            record.subjects.append(u"subject %1"_s.arg(i));
        record.pixels = pixels;
        record.imported = imported;
        m_store.save(QList<QImage>(subjects, test::vignettePainting(384)), record,
                     m_world.recipeID);
    }

    void failWith(const ImageGenerationError &error)
    {
        m_director->error = std::make_exception_ptr(error);
    }

    Preferences m_defaults{m_home.configHome() + u"/defaults.json"_s};
    SceneFolderSettings m_settings{&m_defaults};
    SceneVignetteStore m_store{m_home.root() + u"/scene-folders"_s,
                               std::make_shared<SerialWrites>()};
    std::shared_ptr<CoordinatorFakeDirector> m_director =
        std::make_shared<CoordinatorFakeDirector>();
    std::shared_ptr<CoordinatorFakePainter> m_painter = std::make_shared<CoordinatorFakePainter>();
    std::shared_ptr<test::FakeSleeper> m_sleeper = std::make_shared<test::FakeSleeper>();
    FolderWorldReaderFake m_reader;
    SceneFolderCoordinator m_coordinator{m_store, m_director, m_painter, &m_settings};
    SceneFolderWorld m_world{QString(64, u'c'), u"W"_s, {}, {}, {}, 12};
};

TEST_F(SceneFolderCoordinatorTest, PaintsOnlyWorldsWithoutACompleteRecord)
{
    struct Case
    {
        int subjects;
        std::optional<qint64> pixels;
        std::optional<bool> imported;
        bool complete;
    };
    const QList<Case> cases{{8, 384, {}, true}, {7, 384, {}, false},  {8, 256, {}, false},
                            {8, {}, {}, false}, {1, 384, true, true}, {0, 384, true, false}};
    for (const Case &c : cases) {
        test::TestHome home;
        SceneVignetteStore store{home.root() + u"/scene-folders"_s,
                                 std::make_shared<SerialWrites>()};
        SceneFolderCoordinator coordinator{store, m_director, m_painter, &m_settings};
        SceneVignetteRecord record;
        record.subjects = QStringList(c.subjects, u"x"_s);
        record.pixels = c.pixels;
        record.imported = c.imported;
        store.save({}, record, m_world.recipeID);
        EXPECT_EQ(coordinator.loadRecord(m_world.recipeID), c.complete) << c.subjects;
    }
    EXPECT_FALSE(m_coordinator.loadRecord(m_world.recipeID)); // no record

    storeRecord(8, 384);
    EXPECT_EQ(test::await(m_coordinator.paintScenes(m_world)),
              SceneFolderPaintOutcome::notNeeded());
    EXPECT_EQ(m_director->calls, 0);
}

TEST_F(SceneFolderCoordinatorTest, PaintsStoresAndPublishesAWorld)
{
    test::LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    test::LogCapture log;
    m_painter->result.cells = {2, 0, 5};
    m_painter->result.vignettes = QList<QImage>(3, test::vignettePainting(384));
    m_painter->result.swatch = test::vignettePainting(384);
    m_director->direction.frame = FolderFrameMaterial{u"walnut"_s, {}, {}, {}};
    std::shared_ptr<const SceneVignetteSet> published;
    QObject::connect(&m_coordinator, &WorldFolderPainting::picturesChanged,
                     [&](std::shared_ptr<const SceneVignetteSet> set) { published = set; });
    m_settings.setRetry(m_world.recipeID, true);

    const SceneFolderPaintOutcome outcome = test::await(m_coordinator.paintScenes(m_world));
    EXPECT_EQ(outcome.kind, SceneFolderPaintOutcome::Kind::Painted);
    EXPECT_EQ(outcome.count, 3);
    EXPECT_DOUBLE_EQ(outcome.costUSD, 0.123);
    EXPECT_TRUE(log.contains(u"Painted 3 scene folders for “W”: $0.123"_s, u"ThemeEngine"_s));
    ASSERT_EQ(m_painter->requests.size(), 1);
    EXPECT_EQ(m_painter->requests[0].frameMaterial, u"walnut"_s);

    const std::optional<SceneVignetteRecord> record = m_store.record(m_world.recipeID);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->subjects, (QStringList{u"s2"_s, u"s0"_s, QString()}));
    EXPECT_EQ(record->pixels, SceneVignetteStore::pixels);
    EXPECT_DOUBLE_EQ(record->costUSD, 0.123);
    ASSERT_TRUE(published);
    EXPECT_EQ(published->images.size(), 3);
    EXPECT_EQ(published->images[0].deviceIndependentSize(), QSizeF(128, 128));
    EXPECT_EQ(published->swatch.deviceIndependentSize(), QSizeF(128, 128));
    EXPECT_FALSE(m_settings.worldsToRetry().contains(m_world.recipeID));
    EXPECT_TRUE(m_coordinator.paintingRecipeIDs().isEmpty());
    EXPECT_TRUE(m_coordinator.activity().painting().isEmpty());
}

TEST_F(SceneFolderCoordinatorTest, RefusesWithoutPainterAndWhileAlreadyPainting)
{
    SceneFolderCoordinator bare{m_store, nullptr, nullptr, &m_settings};
    EXPECT_EQ(test::await(bare.paintScenes(m_world)),
              SceneFolderPaintOutcome::failed(u"No painter"_s));

    OneShotEvent hold;
    m_director->hold = &hold;
    std::optional<SceneFolderPaintOutcome> first;
    // The closure must outlive its coroutine, which reads the captures through it.
    auto paintFirst = [&]() -> QCoro::Task<> {
        first = co_await m_coordinator.paintScenes(m_world);
    };
    auto running = paintFirst();
    EXPECT_EQ(m_coordinator.paintingRecipeIDs(), QSet<QString>{m_world.recipeID});
    EXPECT_EQ(test::await(m_coordinator.paintScenes(m_world)),
              SceneFolderPaintOutcome::failed(u"Already painting"_s));
    hold.fire();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }));
    EXPECT_EQ(first->kind, SceneFolderPaintOutcome::Kind::Painted);
    EXPECT_EQ(m_director->calls, 1);
}

TEST_F(SceneFolderCoordinatorTest, RetriesWithGrowingPausesAtMostSixTimesARun)
{
    test::LogCapture log;
    failWith(ImageGenerationError::server(503));
    const SceneFolderPaintOutcome outcome = test::await(m_coordinator.paintScenes(m_world));
    EXPECT_EQ(outcome, SceneFolderPaintOutcome::failed(u"server(503)"_s));
    EXPECT_TRUE(log.contains(u"Scene folders failed for “W”: server(503)"_s));
    EXPECT_TRUE(m_settings.worldsToRetry().contains(m_world.recipeID));
    EXPECT_TRUE(m_coordinator.paintingRecipeIDs().isEmpty());

    // A second request while one is pending takes no backoff step.
    m_coordinator.scheduleRetry(m_world, 0ms, true);
    for (int i = 0; i < 8; ++i) {
        m_sleeper->releaseAll();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(m_sleeper->requested(),
              (QList<std::chrono::milliseconds>{120s, 240s, 480s, 960s, 1800s, 1800s}));
    EXPECT_EQ(m_director->calls, 7);
    EXPECT_TRUE(m_coordinator.retryTasks().isEmpty());
    EXPECT_TRUE(m_settings.worldsToRetry().contains(m_world.recipeID)); // for the next launch
}

TEST_F(SceneFolderCoordinatorTest, ASuccessStartsTheBackoffAgain)
{
    failWith(ImageGenerationError::timeout());
    test::await(m_coordinator.paintScenes(m_world));
    m_director->error = nullptr;
    m_sleeper->releaseAll();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_director->calls == 2 && m_coordinator.paintingRecipeIDs().isEmpty(); }));
    EXPECT_TRUE(m_coordinator.retryPauses().isEmpty());

    failWith(ImageGenerationError::timeout());
    test::await(m_coordinator.paintScenes(m_world));
    EXPECT_EQ(m_sleeper->requested().last(), 120s);
}

TEST_F(SceneFolderCoordinatorTest, RetryTaskStopsWhenTheWorldMayNotPaint)
{
    failWith(ImageGenerationError::timeout());
    test::await(m_coordinator.paintScenes(m_world));
    m_settings.setPaintsNewScenes(false);
    m_sleeper->releaseAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_director->calls, 1);
}

TEST_F(SceneFolderCoordinatorTest, SwitchWorldPaintsOncePerRunAndHonoursTheSwitch)
{
    // Stored paintings are returned without painting, even for a world owing a retry.
    storeRecord(8, 384);
    m_settings.setRetry(m_world.recipeID, true);
    EXPECT_TRUE(test::await(m_coordinator.switchWorld(m_world, true)));
    EXPECT_EQ(test::await(m_coordinator.switchWorld(std::nullopt, true)), nullptr);
    EXPECT_EQ(m_director->calls, 0);
    EXPECT_TRUE(m_coordinator.retryTasks().isEmpty());
    QDir(m_store.root()).removeRecursively();
    m_settings.setRetry(m_world.recipeID, false);

    // Automatic painting off: neither a painting nor a retry.
    m_settings.setPaintsNewScenes(false);
    m_settings.setRetry(m_world.recipeID, true);
    EXPECT_EQ(test::await(m_coordinator.switchWorld(m_world, true)), nullptr);
    EXPECT_EQ(m_director->calls, 0);
    EXPECT_TRUE(m_coordinator.retryTasks().isEmpty());
    EXPECT_TRUE(m_coordinator.attempted().isEmpty());

    m_settings.setPaintsNewScenes(true);
    failWith(ImageGenerationError::timeout());
    EXPECT_EQ(test::await(m_coordinator.switchWorld(m_world, true)), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_director->calls == 1; }));
    EXPECT_EQ(m_coordinator.attempted(), QSet<QString>{m_world.recipeID});
    m_coordinator.retryTasks().take(m_world.recipeID).cancel();

    // A later switch only retries, at once, the world owing one.
    test::await(m_coordinator.switchWorld(m_world, true));
    EXPECT_EQ(m_sleeper->requested().last(), 0ms);
    EXPECT_EQ(m_director->calls, 1);
}

TEST_F(SceneFolderCoordinatorTest, GrowthAsksForAtMostTwelveWithinTheBudget)
{
    storeRecord(8, 384);
    struct Case
    {
        int counted;
        int requested;
        int painted; // 0: refused
    };
    for (const Case c : {Case{0, 30, 12}, Case{40, 30, 8}, Case{48, 30, 0}}) {
        m_director->asked.clear();
        m_coordinator.growthBudget().painted.insert(m_world.recipeID, c.counted);
        m_coordinator.scheduleGrowth(m_world.recipeID, c.requested);
        m_sleeper->releaseAll();
        QCoreApplication::processEvents(); // the released growth starts its painting in this turn
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_coordinator.paintingRecipeIDs().isEmpty(); }));
        if (c.painted == 0) {
            EXPECT_TRUE(m_director->asked.isEmpty()) << c.counted;
            continue;
        }
        ASSERT_EQ(m_director->asked.size(), 1) << c.counted;
        EXPECT_EQ(m_director->asked[0].subjectCount, c.painted);
        EXPECT_EQ(m_coordinator.growthBudget().painted.value(m_world.recipeID),
                  c.counted + c.painted);
    }
}

TEST_F(SceneFolderCoordinatorTest, GrowthCollapsesRequestsAndPublishesTheWholeSet)
{
    storeRecord(8, 384);
    m_painter->result.vignettes = QList<QImage>(3, test::vignettePainting(384, true));
    m_painter->result.cells = {0, 1, 2};
    std::shared_ptr<const SceneVignetteSet> published;
    QObject::connect(&m_coordinator, &WorldFolderPainting::picturesChanged,
                     [&](std::shared_ptr<const SceneVignetteSet> set) { published = set; });
    m_coordinator.setLastPlacements(
        SceneFolderCoordinator::Placements{m_world.recipeID, {}, {}, {}});

    m_coordinator.scheduleGrowth(m_world.recipeID, 5);
    m_coordinator.scheduleGrowth(m_world.recipeID, 4);
    m_coordinator.scheduleGrowth(m_world.recipeID, 3);
    EXPECT_TRUE(m_coordinator.activity().painting().contains(m_world.recipeID));
    m_sleeper->releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return published != nullptr; }));
    ASSERT_EQ(m_director->asked.size(), 1);
    EXPECT_EQ(m_director->asked[0].subjectCount, 3);
    EXPECT_EQ(m_director->asked[0].taken.size(), 8);
    EXPECT_EQ(published->images.size(), 11);
    EXPECT_FALSE(m_coordinator.lastPlacements());
    EXPECT_EQ(m_store.record(m_world.recipeID)->subjects.size(), 11);
    EXPECT_TRUE(m_coordinator.activity().painting().isEmpty());

    const SceneFolderCoordinator::MoreScenesOutcome outcome = test::await(
        m_coordinator.paintMoreScenes(m_world, 3));
    EXPECT_EQ(outcome.kind, SceneFolderCoordinator::MoreScenesOutcome::Kind::Painted);
    EXPECT_EQ(outcome.count, 3);
    EXPECT_DOUBLE_EQ(outcome.costUSD, 0.123);
    EXPECT_EQ(outcome.summary, u"Painted 3 more folder pictures."_s);
}

TEST_F(SceneFolderCoordinatorTest, GrowthForAnotherWorldReleasesTheReplacedBatch)
{
    const QString other = QString(64, u'd');
    m_coordinator.scheduleGrowth(m_world.recipeID, 2);
    m_coordinator.scheduleGrowth(other, 2);
    EXPECT_EQ(m_coordinator.activity().painting(), QSet<QString>{other});
    m_coordinator.scheduleGrowth(other, 1); // the same world keeps painting
    EXPECT_EQ(m_coordinator.activity().painting(), QSet<QString>{other});
    m_sleeper->releaseAll(); // the other world is unknown: nothing is painted
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_coordinator.activity().painting().isEmpty(); }));
    EXPECT_EQ(m_director->calls, 0);
}

TEST_F(SceneFolderCoordinatorTest, MoreScenesOfAnUnpaintedWorldPaintsItWhole)
{
    m_settings.setPaintsNewScenes(false);
    m_coordinator.scheduleGrowth(m_world.recipeID, 3); // refused: automatic painting is off
    EXPECT_TRUE(m_coordinator.activity().painting().isEmpty());

    const SceneFolderCoordinator::MoreScenesOutcome outcome = test::await(
        m_coordinator.paintMoreScenes(m_world, 4));
    EXPECT_EQ(outcome.kind, SceneFolderCoordinator::MoreScenesOutcome::Kind::Painted);
    EXPECT_EQ(outcome.count, 11);
    ASSERT_EQ(m_director->asked.size(), 1);
    EXPECT_EQ(m_director->asked[0].subjectCount, 12);

    storeRecord(8, 384);
    failWith(ImageGenerationError::unauthorized());
    test::LogCapture log;
    const SceneFolderCoordinator::MoreScenesOutcome failed = test::await(
        m_coordinator.paintMoreScenes(m_world, 4));
    EXPECT_EQ(failed.message, u"Sign in to Brivel to paint."_s);
    EXPECT_TRUE(log.contains(u"Painting more scenes failed: unauthorized"_s));
    EXPECT_TRUE(m_coordinator.retryTasks().isEmpty());
}

QList<DesktopItem> placementFolders(int count)
{
    QList<DesktopItem> items;
    for (int i = 0; i < count; ++i) {
        DesktopItem item;
        item.name = u"Folder %1"_s.arg(i);
        item.url = QUrl::fromLocalFile(u"/home/me/Desktop/"_s + item.name);
        items.append(item);
    }
    return items;
}

SceneVignetteSet placementSet(const QString &world, int count)
{
    SceneVignetteSet set;
    set.recipeID = world;
    for (int i = 0; i < count; ++i) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(QColor(i * 40, 0, 0));
        set.images.append(image);
    }
    return set;
}

TEST_F(SceneFolderCoordinatorTest, PlacesPaintingsAndAsksGrowthForFoldersAfterTheBaseline)
{
    storeRecord(8, 384);
    const SceneVignetteSet three = placementSet(m_world.recipeID, 3);
    const auto noSlot = [](const QString &) { return std::optional<GridSlot>(); };

    // The first placement takes the baseline: no growth although two folders get nothing.
    EXPECT_EQ(m_coordinator.placePaintings(placementFolders(5), noSlot, three, {}).size(), 3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_sleeper->requested().isEmpty());

    const QMap<QString, QImage> placed = m_coordinator.placePaintings(placementFolders(3), noSlot,
                                                                      three, {});
    EXPECT_EQ(placed.size(), 3);
    EXPECT_EQ(m_coordinator.placePaintings(placementFolders(3), noSlot, three, {}),
              placed); // cached
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_sleeper->requested().isEmpty());

    // Two more folders after the baseline: both left without a painting ask for two.
    QList<DesktopItem> five = placementFolders(3);
    for (const QString &name : {u"Later 1"_s, u"Later 2"_s}) {
        DesktopItem item;
        item.name = name;
        item.url = QUrl::fromLocalFile(u"/home/me/Desktop/"_s + name);
        five.append(item);
    }
    EXPECT_EQ(m_coordinator.placePaintings(five, noSlot, three, {}).size(), 3);
    EXPECT_EQ(m_coordinator.newFolderKeys().value(m_world.recipeID).size(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_sleeper->requested(), QList<std::chrono::milliseconds>{2s});
    m_sleeper->releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_director->asked.size() == 1; }));
    EXPECT_EQ(m_director->asked[0].subjectCount, 2);
}

TEST_F(SceneFolderCoordinatorTest, ReservedPaintingsAreLeftOut)
{
    const SceneVignetteSet four = placementSet(m_world.recipeID, 4);
    const QList<DesktopItem> folders = placementFolders(3);
    const QMap<QString, QImage> placed = m_coordinator.placePaintings(
        folders, [](const QString &) { return std::optional<GridSlot>(); }, four, {2});
    QList<QImage> shown = placed.values();
    EXPECT_EQ(shown.size(), 3);
    EXPECT_FALSE(shown.contains(four.images[2]));
    EXPECT_EQ(m_coordinator.lastPlacements()->reserved, QSet<int>{2});
}

TEST(SceneFolderCoordinatorMessages, WordsEachFailureForTheUser)
{
    const auto message = [](auto error) {
        return SceneFolderCoordinator::failureMessage(std::make_exception_ptr(error));
    };
    EXPECT_EQ(message(ImageGenerationError::rejected(u"no"_s)),
              u"The painter declined this request."_s);
    EXPECT_EQ(message(ImageGenerationError::unauthorized()), u"Sign in to Brivel to paint."_s);
    EXPECT_EQ(message(ImageGenerationError::missingAPIKey()), u"Sign in to Brivel to paint."_s);
    EXPECT_EQ(message(ImageGenerationError::rateLimited()),
              u"Brivel is busy painting — your world is saved and will finish shortly."_s);
    EXPECT_EQ(message(SceneFolderDirectionError::noToolCall()),
              u"The paintings couldn't be made. Try again."_s);
}

TEST_F(SceneFolderCoordinatorTest, TheLibraryReachesTheStoredPicturesFrameAndSwatch)
{
    const QString id = m_world.recipeID;
    const QString other(64, u'd'); // a world with nothing stored
    storeRecord(3, 384);

    const std::optional<QString> second = m_coordinator.picturePath(id, 1);
    ASSERT_TRUE(second);
    EXPECT_TRUE(QFileInfo(*second).isFile()) << second->toStdString();
    EXPECT_EQ(m_coordinator.picturePath(u"../elsewhere"_s, 0), std::nullopt);

    // Colours a hex string holds exactly, as the record stores them.
    const FolderFrameMaterial brass{u"brass"_s, ThemeColor(1.0, 0.8, 0.6),
                                    ThemeColor(0.8, 0.6, 0.4), ThemeColor(0.4, 0.2, 0.0)};
    EXPECT_EQ(m_coordinator.recordedFrame(id), std::nullopt);
    EXPECT_TRUE(m_coordinator.setFrame(brass, id));
    EXPECT_EQ(m_coordinator.recordedFrame(id), brass);
    EXPECT_FALSE(m_coordinator.setFrame(brass, other)) << "no record to amend";
    EXPECT_EQ(m_coordinator.storedRecord(id)->subjects.size(), 3) << "the rest of the record stays";

    QImage swatch(16, 16, QImage::Format_ARGB32);
    swatch.fill(Qt::darkGreen);
    EXPECT_TRUE(m_coordinator.saveFrameSwatch(swatch, id));
    EXPECT_FALSE(m_coordinator.saveFrameSwatch(swatch, u"not a world"_s));

    std::shared_ptr<const SceneVignetteSet> shown;
    QObject::connect(
        &m_coordinator, &WorldFolderPainting::picturesChanged,
        [&shown](std::shared_ptr<const SceneVignetteSet> set) { shown = std::move(set); });
    m_coordinator.setLastPlacements(
        SceneFolderCoordinator::Placements{id, {}, {{u"file:///home/a"_s, swatch}}, {}});
    EXPECT_EQ(m_coordinator.placedImage(u"file:///home/a"_s), swatch);
    EXPECT_EQ(m_coordinator.placedImage(u"file:///home/b"_s), std::nullopt);

    m_coordinator.showStoredPictures(other);
    EXPECT_EQ(shown, nullptr);
    EXPECT_TRUE(m_coordinator.lastPlacements()) << "nothing to show, nothing dropped";
    m_coordinator.showStoredPictures(id);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->images.size(), 3);
    EXPECT_FALSE(shown->swatch.isNull()) << "the swatch saved above";
    EXPECT_FALSE(m_coordinator.lastPlacements()) << "placed anew";
}

} // namespace
} // namespace brivel
