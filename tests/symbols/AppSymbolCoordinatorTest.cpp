// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolCoordinator.h"

#include "AppSymbolCoordinatorFakes.h"

#include "ai/AnthropicError.h"
#include "foundation/Error.h"
#include "foundation/OneShotEvent.h"
#include "foundation/BundleInfo.h"
#include "foundation/SerialWrites.h"
#include "art/pipeline/PaintingProgressShowing.h"
#include "symbols/AppSymbolActivity.h"
#include "symbols/AppSymbolDirecting.h"
#include "support/Await.h"
#include "support/FakeClock.h"
#include "support/FakePrompter.h"
#include "support/FakeSleeper.h"
#include "support/LocaleScope.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

using namespace std::chrono_literals;
using Plan = AppSymbolStore::Plan;

class AppSymbolCoordinatorTest : public TestHomeTest
{
protected:
    AppSymbolCoordinatorTest()
    {
        m_sleeper.setHolding(true);
        m_coordinator.setDirector(m_director);
        m_coordinator.setPainter(
            std::make_shared<CoordFakePainter>(m_painter, DockObjectQuality()));
        QObject::connect(
            &m_coordinator, &AppSymbolCoordinator::symbolsChanged,
            [this](std::shared_ptr<const AppSymbolSet> set) { m_published.append(set); });
    }

    void show(const AppSymbolWorld &world = coordWorld())
    {
        await(m_coordinator.switchWorld(world));
    }
    void request(const QStringList &keys)
    {
        for (const QString &key : keys)
            m_coordinator.snapshotOrRequest(coordApp(key));
        QCoreApplication::processEvents(); // runs the painting marks
    }
    bool waitUntil(const std::function<bool()> &done) { return QTest::qWaitFor(done, 10000); }
    bool waitForIdleWorker()
    {
        return waitUntil([this] { return !m_coordinator.worker().isValid(); });
    }
    void storeObjects(const QString &id, const QStringList &keys, Plan plan = {})
    {
        QMap<QString, QImage> images;
        for (const QString &key : keys) {
            AppSymbolStore::Entry entry = coordEntry(key);
            entry.paintedWith = AppSymbolCoordinator::batchPreset().name; // nothing to sharpen
            plan.apps.insert(key, entry);
            images.insert(key, coordPicture());
        }
        // Already through every repair pass: these tests show worlds as they are stored.
        for (std::optional<int> *stamp :
             {&plan.isolationVersion, &plan.solidityVersion, &plan.recoveryVersion,
              &plan.motifVersion, &plan.failureVersion}) {
            if (!*stamp)
                *stamp = 1;
        }
        if (!plan.cutoutVersion)
            plan.cutoutVersion = AppSymbolStore::currentCutoutVersion;
        m_store.saveAppSymbols(plan, AppSymbolSet(id, images, {}), {});
    }

    FakeClock m_clock;
    FakeSleeper m_sleeper{&m_clock};
    AppSymbolStore m_store{AppSymbolStore::defaultRoot(), std::make_shared<SerialWrites>()};
    std::shared_ptr<CoordFakeDirector> m_director = std::make_shared<CoordFakeDirector>(m_clock);
    std::shared_ptr<CoordPainterState> m_painter = std::make_shared<CoordPainterState>();
    AppSymbolCoordinator m_coordinator{m_store, m_clock, m_sleeper};
    QList<std::shared_ptr<const AppSymbolSet>> m_published;
};

TEST_F(AppSymbolCoordinatorTest, RequestsGatherUntilTheyStopForTheDebounce)
{
    show();
    const QDateTime start = m_clock.now();
    for (int i = 0; i < 10; ++i) {
        request({QStringLiteral("app.%1").arg(i)});
        if (i < 9)
            m_sleeper.advance(300ms);
    }
    EXPECT_EQ(m_coordinator.activity()->painting().size(), 10);
    m_sleeper.advance(799ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_director->calls.isEmpty());
    m_sleeper.advance(1ms);
    ASSERT_TRUE(waitUntil([this] { return !m_director->calls.isEmpty(); }));
    EXPECT_EQ(m_director->calls.first().apps.size(), 10);
    EXPECT_EQ(start.msecsTo(m_director->calls.first().at), 2700 + 800);
    ASSERT_TRUE(waitForIdleWorker());
    EXPECT_EQ(m_director->calls.size(), 1);
    EXPECT_TRUE(m_coordinator.activity()->painting().isEmpty());
    EXPECT_FALSE(m_coordinator.activity()->isTicking());
}

TEST_F(AppSymbolCoordinatorTest, ARepeatedRequestKeepsTheDeadline)
{
    show();
    const QDateTime start = m_clock.now();
    request({QStringLiteral("app.a")});
    m_sleeper.advance(500ms);
    request({QStringLiteral("app.a")});
    m_sleeper.advance(300ms);
    ASSERT_TRUE(waitUntil([this] { return !m_director->calls.isEmpty(); }));
    EXPECT_EQ(start.msecsTo(m_director->calls.first().at), 800);
    ASSERT_TRUE(waitForIdleWorker());
}

TEST_F(AppSymbolCoordinatorTest, RequestsThatCannotBePaintedQueueNothing)
{
    request({QStringLiteral("app.a")}); // no world
    EXPECT_TRUE(m_coordinator.pending().isEmpty());
    EXPECT_FALSE(m_coordinator.worker().isValid());

    storeObjects(kCoordWorldID, {QStringLiteral("app.shown")});
    QCoro::Task<std::shared_ptr<const AppSymbolSet>> switching = m_coordinator.switchWorld(
        coordWorld());
    EXPECT_TRUE(m_coordinator.isLoading());
    request({QStringLiteral("app.a")});
    EXPECT_TRUE(m_coordinator.pending().isEmpty());
    const std::shared_ptr<const AppSymbolSet> shown = await(std::move(switching));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->appImages.contains(QStringLiteral("app.shown")));
    EXPECT_FALSE(m_coordinator.isLoading());

    request({QStringLiteral("app.shown")});
    m_coordinator.setPainter(nullptr);
    request({QStringLiteral("app.a")});
    EXPECT_TRUE(m_coordinator.pending().isEmpty());
    EXPECT_FALSE(m_coordinator.worker().isValid());
    EXPECT_TRUE(m_coordinator.activity()->painting().isEmpty());
}

TEST_F(AppSymbolCoordinatorTest, ABatchStoresWhatWasPaintedAndMarksTheRestFailed)
{
    LogCapture log;
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    show();
    // Painted at 0, 2 and 4; 1 is rejected twice, 3 never painted.
    AppSymbolPaintResult first;
    for (const int i : {0, 2, 4})
        first.symbols.insert(i, coordPicture());
    first.sheets = {QByteArray("one"), QByteArray("two")};
    first.costUSD = 0.05;
    first.rejected = {1};
    first.unpainted = {3};
    first.reasons = {{1, SymbolFailureReason::Boxed}, {3, SymbolFailureReason::Network}};
    AppSymbolPaintResult second;
    second.sheets = {QByteArray("three")};
    second.costUSD = 0.02;
    second.rejected = {0};
    m_painter->results = {first, second};

    request({QStringLiteral("com.apple.mail"), QStringLiteral("org.b"),
             QStringLiteral("com.apple.Safari"), QStringLiteral("org.c"), QStringLiteral("org.a")});
    m_sleeper.advance(800ms);
    ASSERT_TRUE(waitForIdleWorker());

    ASSERT_EQ(m_director->calls.size(), 1);
    EXPECT_EQ(m_director->calls.first().apps,
              (QStringList{QStringLiteral("for com.apple.Safari"),
                           QStringLiteral("for com.apple.mail"), QStringLiteral("for org.a"),
                           QStringLiteral("for org.b"), QStringLiteral("for org.c")}));
    EXPECT_EQ(m_painter->designCounts, (QList<qsizetype>{5, 1}));
    EXPECT_EQ(m_painter->qualities,
              (QList<DockObjectQuality>{AppSymbolCoordinator::batchPreset(),
                                        AppSymbolCoordinator::batchPreset()}));

    const std::optional<Plan> plan = m_store.loadPlan(kCoordWorldID);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->apps.keys(), (QStringList{QStringLiteral("com.apple.Safari"),
                                              QStringLiteral("org.a"), QStringLiteral("org.c")}));
    for (const AppSymbolStore::Entry &entry : plan->apps)
        EXPECT_EQ(entry.paintedWith, QStringLiteral("B · gpt-image-2.5-sunburst medium"));
    EXPECT_EQ(plan->apps.value(QStringLiteral("org.a")).object, QStringLiteral("object 2"));
    EXPECT_EQ(plan->apps.value(QStringLiteral("org.a")).function, QStringLiteral("for org.a"));
    EXPECT_NEAR(plan->costUSD, 0.01 + 0.05 + 0.02, 1e-9); // a fresh plan holds the first batch
    EXPECT_EQ(plan->unpaintable, QStringList{QStringLiteral("com.apple.mail")});
    EXPECT_EQ(plan->failureVersion, 1);
    EXPECT_EQ(plan->isolationVersion, 1);
    EXPECT_EQ(plan->worldName, QStringLiteral("W"));
    EXPECT_EQ(plan->motifs, QStringList{QStringLiteral("tide")});
    const std::shared_ptr<const AppSymbolSet> stored = m_store.loadSet(kCoordWorldID);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->appImages.size(), 3);

    EXPECT_TRUE(log.contains(QStringLiteral(
        "App symbols for \u201CW\u201D: 3 of 5 apps on 3 sheets (0 cell issues), this batch $0.080 "
        "(art direction $0.010, painting $0.070); world total $0.080")));
    ASSERT_EQ(m_published.size(), 2); // the objects, then the category fallback's symbols
    EXPECT_EQ(m_published.first()->appImages.keys(), plan->apps.keys());
    EXPECT_EQ(m_coordinator.symbols(), m_published.last());
    EXPECT_EQ(m_published.last()->categoryImages.size(), 18);
    EXPECT_EQ(m_coordinator.failed().value(kCoordWorldID),
              (QSet<QString>{QStringLiteral("com.apple.mail"), QStringLiteral("org.b")}));
    EXPECT_EQ(m_coordinator.failedApps().value(QStringLiteral("org.b")),
              coordApp(QStringLiteral("org.b")));
    EXPECT_TRUE(
        m_coordinator.paintedThisSession().contains(kCoordWorldID + QStringLiteral("|org.a")));
    EXPECT_TRUE(m_coordinator.inFlight().isEmpty());
    EXPECT_TRUE(m_coordinator.activity()->painting().isEmpty());

    request({QStringLiteral("org.b"), QStringLiteral("org.a")});
    EXPECT_TRUE(m_coordinator.pending().isEmpty());
    EXPECT_FALSE(m_coordinator.worker().isValid());
}

TEST_F(AppSymbolCoordinatorTest, AFailedDirectionMarksTheBatchAndFallsBackToCategories)
{
    LogCapture log;
    show();
    m_director->networkDown = true;
    request({QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")});
    m_sleeper.advance(800ms);
    ASSERT_TRUE(waitForIdleWorker());
    EXPECT_TRUE(log.contains(QStringLiteral(
        "App symbol direction failed for 3 apps (directorUnavailable×3): k1, k2, k3; using "
        "category symbols")));
    EXPECT_EQ(m_coordinator.failed().value(kCoordWorldID),
              (QSet<QString>{QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")}));
    EXPECT_TRUE(m_painter->designCounts.isEmpty());
    EXPECT_EQ(m_painter->categoryFlags, QList<bool>{false});
    EXPECT_TRUE(m_coordinator.activity()->painting().isEmpty());
    ASSERT_TRUE(m_coordinator.symbols());
    EXPECT_EQ(m_coordinator.symbols()->categoryImages.size(), 18);

    // Refused later in this world, and no second category sheet.
    request({QStringLiteral("k1"), QStringLiteral("k2")});
    EXPECT_TRUE(m_coordinator.pending().isEmpty());
    await(m_coordinator.paintCategoryFallback(coordWorld(), Plan(), {}));
    EXPECT_EQ(m_painter->categoryFlags.size(), 1);
}

TEST_F(AppSymbolCoordinatorTest, AThrowingPainterEndsItsBatchAndLaterRequestsStillPaint)
{
    show();
    m_painter->throws = true;
    request({QStringLiteral("app.a")});
    m_sleeper.advance(800ms);
    ASSERT_TRUE(waitForIdleWorker());
    EXPECT_TRUE(m_coordinator.inFlight().isEmpty());
    EXPECT_TRUE(m_coordinator.activity()->painting().isEmpty());

    m_painter->throws = false;
    request({QStringLiteral("app.a")});
    m_sleeper.advance(800ms);
    ASSERT_TRUE(waitForIdleWorker());
    ASSERT_TRUE(m_coordinator.symbols());
    EXPECT_TRUE(m_coordinator.symbols()->appImages.contains(QStringLiteral("app.a")));
}

TEST_F(AppSymbolCoordinatorTest, ASwitchDuringABatchStoresItForItsWorldAndPublishesNothing)
{
    show();
    m_painter->hold.emplace();
    request({QStringLiteral("app.a")});
    m_sleeper.advance(800ms);
    ASSERT_TRUE(waitUntil([this] { return !m_painter->designCounts.isEmpty(); }));

    show(coordWorld(kCoordOtherWorldID, QStringLiteral("Other")));
    request({QStringLiteral("app.a")}); // still in flight
    EXPECT_TRUE(m_coordinator.pending().isEmpty());
    m_painter->hold->fire();
    ASSERT_TRUE(waitForIdleWorker());

    const std::optional<Plan> plan = m_store.loadPlan(kCoordWorldID);
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->apps.contains(QStringLiteral("app.a")));
    EXPECT_EQ(plan->worldName, QStringLiteral("W"));
    EXPECT_TRUE(m_published.isEmpty());
    EXPECT_FALSE(m_coordinator.symbols());
    request({QStringLiteral("app.a")}); // the batch has ended: the new world may ask
    EXPECT_TRUE(m_coordinator.pending().contains(QStringLiteral("app.a")));
}

TEST_F(AppSymbolCoordinatorTest, SwitchingWorldsAdoptsOnlyAnEqualOrAnotherWorld)
{
    storeObjects(kCoordWorldID, {QStringLiteral("app.shown")});
    show();
    const std::shared_ptr<const AppSymbolSet> shown = m_coordinator.symbols();
    ASSERT_TRUE(shown);

    const auto renamed = await(
        m_coordinator.switchWorld(coordWorld(kCoordWorldID, QStringLiteral("Renamed"))));
    EXPECT_EQ(renamed, shown);
    EXPECT_EQ(m_coordinator.world()->name, QStringLiteral("W"));
    EXPECT_EQ(m_coordinator.symbols(), shown); // still held after being handed back

    const auto reloaded = await(m_coordinator.switchWorld(coordWorld()));
    ASSERT_TRUE(reloaded);
    EXPECT_NE(reloaded, shown);
    EXPECT_EQ(m_coordinator.symbols(), reloaded);

    request({QStringLiteral("app.a")});
    EXPECT_TRUE(m_coordinator.activity()->isPainting(QStringLiteral("app.a")));
    EXPECT_FALSE(await(m_coordinator.switchWorld(std::nullopt)));
    EXPECT_FALSE(m_coordinator.world());
    EXPECT_FALSE(m_coordinator.symbols());
    EXPECT_TRUE(m_coordinator.pending().isEmpty());
    EXPECT_TRUE(m_coordinator.activity()->painting().isEmpty());
    m_sleeper.advance(800ms);
    ASSERT_TRUE(waitForIdleWorker());
    EXPECT_TRUE(m_director->calls.isEmpty());
    EXPECT_TRUE(m_published.isEmpty()); // a switch hands its set back; it does not publish
}

TEST_F(AppSymbolCoordinatorTest, AMergeAddsOnlyNewObjectsOfTheShownWorld)
{
    storeObjects(kCoordWorldID, {QStringLiteral("app.shown")});
    show();
    const QImage shownImage = m_coordinator.symbols()->appSymbols.value(
        QStringLiteral("app.shown"));

    QImage other = coordPicture();
    other.fill(Qt::red);
    m_coordinator.mergeSymbols(std::make_shared<const AppSymbolSet>(
        kCoordOtherWorldID, QMap<QString, QImage>{{QStringLiteral("app.new"), other}},
        QMap<AppSymbolCategory, QImage>()));
    m_coordinator.mergeSymbols(std::make_shared<const AppSymbolSet>(
        kCoordWorldID, QMap<QString, QImage>(), QMap<AppSymbolCategory, QImage>()));
    EXPECT_TRUE(m_published.isEmpty());

    m_coordinator.mergeSymbols(std::make_shared<const AppSymbolSet>(
        kCoordWorldID,
        QMap<QString, QImage>{{QStringLiteral("app.shown"), other},
                              {QStringLiteral("app.new"), other}},
        QMap<AppSymbolCategory, QImage>{{AppSymbolCategory::Music, other}}));
    ASSERT_EQ(m_published.size(), 1);
    const std::shared_ptr<const AppSymbolSet> merged = m_coordinator.symbols();
    EXPECT_EQ(merged->appImages.keys(),
              (QStringList{QStringLiteral("app.new"), QStringLiteral("app.shown")}));
    EXPECT_EQ(merged->appSymbols.value(QStringLiteral("app.shown")), shownImage);
    EXPECT_TRUE(merged->categoryImages.contains(AppSymbolCategory::Music));
    EXPECT_EQ(merged->recipeID, kCoordWorldID);
}

TEST_F(AppSymbolCoordinatorTest, AKeyWhoseObjectArrivesWhileQueuedStopsPainting)
{
    show();
    request({QStringLiteral("app.a"), QStringLiteral("app.b")});
    EXPECT_EQ(m_coordinator.activity()->painting().size(), 2);
    m_coordinator.mergeSymbols(std::make_shared<const AppSymbolSet>(
        kCoordWorldID, QMap<QString, QImage>{{QStringLiteral("app.a"), coordPicture()}},
        QMap<AppSymbolCategory, QImage>()));
    m_sleeper.advance(800ms);
    ASSERT_TRUE(waitForIdleWorker());
    ASSERT_EQ(m_director->calls.size(), 1);
    EXPECT_EQ(m_director->calls.first().apps, QStringList{QStringLiteral("for app.b")});
    EXPECT_TRUE(m_coordinator.activity()->painting().isEmpty());
    EXPECT_FALSE(m_coordinator.activity()->isTicking());
}

TEST_F(AppSymbolCoordinatorTest, WhatOthersWroteDuringABatchSurvivesItsSave)
{
    LogCapture log;
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    Plan stored;
    stored.worldName = QStringLiteral("Old name");
    stored.motifs = {QStringLiteral("reef")};
    stored.costUSD = 1.0;
    stored.unpaintable = QStringList{QStringLiteral("app.bad")};
    storeObjects(kCoordWorldID, {QStringLiteral("app.old")}, stored);
    show();
    m_painter->hold.emplace();
    request({QStringLiteral("app.a")});
    m_sleeper.advance(800ms);
    ASSERT_TRUE(waitUntil([this] { return !m_painter->designCounts.isEmpty(); }));
    EXPECT_EQ(m_director->calls.first().taken, QStringList{QStringLiteral("a app.old")});
    EXPECT_EQ(m_director->calls.first().motifs, QStringList{QStringLiteral("reef")});

    // A library object and its cost, written while the batch paints.
    m_store.updatePlan(kCoordWorldID, [](std::optional<Plan> &plan) {
        plan->apps.insert(QStringLiteral("app.library"), coordEntry(QStringLiteral("app.library")));
        plan->costUSD += 0.5;
        return true;
    });
    m_painter->hold->fire();
    ASSERT_TRUE(waitForIdleWorker());

    const std::optional<Plan> plan = m_store.loadPlan(kCoordWorldID);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->apps.keys(),
              (QStringList{QStringLiteral("app.a"), QStringLiteral("app.library"),
                           QStringLiteral("app.old")}));
    EXPECT_NEAR(plan->costUSD, 1.0 + 0.5 + 0.01 + 0.05, 1e-9);
    EXPECT_EQ(plan->unpaintable, QStringList{QStringLiteral("app.bad")});
    EXPECT_EQ(plan->motifs, QStringList{QStringLiteral("reef")});
    EXPECT_EQ(plan->worldName, QStringLiteral("W"));
    EXPECT_EQ(plan->failureVersion, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("world total $1.560")));
}

TEST_F(AppSymbolCoordinatorTest, RejectedObjectsArePaintedOnceMore)
{
    const QList<AppSymbolDesign> designs(
        5, AppSymbolDesign{QStringLiteral("shell"), QStringLiteral("painted"), {}});
    AppSymbolPaintResult first;
    first.symbols = {{0, coordPicture()}, {4, coordPicture()}};
    first.sheets = {QByteArray("one")};
    first.costUSD = 0.04;
    first.rejected = {1, 2, 3, 7};
    first.reasons = {{1, SymbolFailureReason::Boxed},
                     {2, SymbolFailureReason::Backdrop},
                     {3, SymbolFailureReason::Empty}};
    first.cellIssues = 3;
    // The repeat of 1, 2 and 3: 1 painted, 2 not painted at all, 3 rejected again.
    AppSymbolPaintResult second;
    second.symbols = {{0, coordPicture()}};
    second.sheets = {QByteArray("two")};
    second.costUSD = 0.03;
    second.unpainted = {1};
    second.rejected = {2};
    second.reasons = {{1, SymbolFailureReason::Network}};
    second.cellIssues = 9;
    m_painter->results = {first, second};

    const AppSymbolPaintResult result = await(AppSymbolCoordinator::paintDesigns(
        std::make_shared<CoordFakePainter>(m_painter, DockObjectQuality()), designs, coordWorld(),
        {}, AppSymbolCoordinator::batchPreset()));
    EXPECT_EQ(m_painter->designCounts, (QList<qsizetype>{5, 3}));
    EXPECT_EQ(result.symbols.keys(), (QList<int>{0, 1, 4}));
    EXPECT_EQ(result.rejected, QList<int>{3});
    EXPECT_EQ(result.unpainted, QList<int>{2});
    EXPECT_EQ(result.reasons.value(2), SymbolFailureReason::Network);
    EXPECT_EQ(result.reasons.value(3), SymbolFailureReason::Empty);
    EXPECT_NEAR(result.costUSD, 0.07, 1e-9);
    EXPECT_EQ(result.sheets, (QList<QByteArray>{"one", "two"}));
    EXPECT_EQ(result.cellIssues, 3);
}

CategorySymbolPaintResult
coordCategorySheet(const QMap<AppSymbolCategory, SymbolFailureReason> &failures)
{
    CategorySymbolPaintResult result;
    for (const AppSymbolCategory category : allAppSymbolCategories()) {
        if (!failures.contains(category))
            result.symbols.insert(category, coordPicture());
    }
    result.reasons = failures;
    result.sheet = QByteArray("categories");
    result.costUSD = 0.04;
    return result;
}

TEST_F(AppSymbolCoordinatorTest, WithoutAPainterEveryCategoryIsAGlyphAndNothingIsStored)
{
    LogCapture log;
    show();
    m_coordinator.setPainter(nullptr);
    await(m_coordinator.paintCategoryFallback(coordWorld(), Plan(), {}));
    EXPECT_TRUE(log.contains(QStringLiteral("Category symbols for \u201CW\u201D: 0 painted, 18 "
                                            "drawn as glyphs (directorUnavailable×18)")));
    EXPECT_FALSE(m_store.loadPlan(kCoordWorldID));
    ASSERT_TRUE(m_coordinator.symbols());
    EXPECT_EQ(m_coordinator.symbols()->categoryImages.size(), 18);
    EXPECT_TRUE(m_coordinator.categoryAttempts().contains(kCoordWorldID));
}

TEST_F(AppSymbolCoordinatorTest, IsolationFailuresAreAskedOnceMoreThenStoredButServiceFailuresNot)
{
    LogCapture log;
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    show();
    const QMap<AppSymbolCategory, SymbolFailureReason> boxed{
        {AppSymbolCategory::Mail, SymbolFailureReason::Boxed},
        {AppSymbolCategory::Music, SymbolFailureReason::Empty},
        {AppSymbolCategory::Video, SymbolFailureReason::Boxed}};
    CategorySymbolPaintResult retry; // paints none of the three again
    retry.reasons = boxed;
    retry.costUSD = 0.04;
    m_painter->categoryResults = {coordCategorySheet(boxed), retry};
    await(m_coordinator.paintCategoryFallback(coordWorld(), Plan::fresh(coordWorld()),
                                              {QStringLiteral("reef")}));
    EXPECT_EQ(m_painter->categoryFlags, (QList<bool>{false, true}));
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Category symbols for \u201CW\u201D: 15 painted, 3 drawn as glyphs (boxed×2, empty×1)")));
    EXPECT_TRUE(log.contains(
        QStringLiteral("Category symbols for \u201CW\u201D: $0.080; world total $0.080")));
    const std::optional<Plan> stored = m_store.loadPlan(kCoordWorldID);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->hasCategories);
    EXPECT_EQ(stored->isolationVersion, 1);
    EXPECT_EQ(m_store.loadSet(kCoordWorldID)->categoryImages.size(), 18);

    // In another world a timeout among the failures: shown, never stored.
    const AppSymbolWorld other = coordWorld(kCoordOtherWorldID, QStringLiteral("V"));
    show(other);
    QMap<AppSymbolCategory, SymbolFailureReason> timedOut = boxed;
    timedOut.insert(AppSymbolCategory::Games, SymbolFailureReason::Timeout);
    m_painter->categoryResults = {coordCategorySheet(timedOut), retry};
    await(m_coordinator.paintCategoryFallback(other, Plan::fresh(other), {}));
    EXPECT_FALSE(m_store.loadPlan(kCoordOtherWorldID));
    ASSERT_TRUE(m_coordinator.symbols());
    EXPECT_EQ(m_coordinator.symbols()->categoryImages.size(), 18);
}

TEST_F(AppSymbolCoordinatorTest, AnEntryWrittenByAnotherJobSurvivesTheCategorySave)
{
    storeObjects(kCoordWorldID, {QStringLiteral("app.old")});
    show();
    const Plan readEarlier = *m_store.loadPlan(kCoordWorldID);
    m_store.updatePlan(kCoordWorldID, [](std::optional<Plan> &plan) {
        plan->apps.insert(QStringLiteral("app.new"), coordEntry(QStringLiteral("app.new")));
        plan->costUSD += 0.5;
        return true;
    });
    m_painter->categoryResults = {coordCategorySheet({})};
    await(m_coordinator.paintCategoryFallback(coordWorld(), readEarlier, {}));
    const std::optional<Plan> stored = m_store.loadPlan(kCoordWorldID);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->hasCategories);
    EXPECT_TRUE(stored->apps.contains(QStringLiteral("app.new")));
    EXPECT_NEAR(stored->costUSD, 0.5 + 0.04, 1e-9);
}

TEST_F(AppSymbolCoordinatorTest, ARateLimitedBatchIsAskedForAgainOnceAfterTwoMinutes)
{
    LogCapture log;
    Plan withCategories;
    withCategories.hasCategories = true;
    storeObjects(kCoordWorldID, {QStringLiteral("app.old")}, withCategories);
    show();
    AppSymbolPaintResult limited;
    limited.unpainted = {0, 1};
    limited.reasons = {{0, SymbolFailureReason::RateLimited},
                       {1, SymbolFailureReason::RateLimited}};
    m_painter->results = {limited, limited};
    request({QStringLiteral("app.a"), QStringLiteral("app.b")});
    m_sleeper.advance(800ms);
    ASSERT_TRUE(waitUntil([this] { return m_painter->designCounts.size() == 1; }));
    ASSERT_TRUE(waitForIdleWorker());
    EXPECT_TRUE(log.contains(
        QStringLiteral("Image API rate-limited 2 apps; trying them again in 120.0 seconds")));
    EXPECT_TRUE(log.contains(QStringLiteral(
        "2 of 2 apps got no symbol (rateLimited×2): app.a=rateLimited, app.b=rateLimited")));
    EXPECT_TRUE(m_coordinator.failed().value(kCoordWorldID).isEmpty());

    m_sleeper.advance(119s);
    EXPECT_TRUE(m_coordinator.pending().isEmpty());
    m_sleeper.advance(1s);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_coordinator.pending().keys(),
              (QStringList{QStringLiteral("app.a"), QStringLiteral("app.b")}));
    m_sleeper.advance(800ms);
    ASSERT_TRUE(waitUntil([this] { return m_painter->designCounts.size() == 2; }));
    ASSERT_TRUE(waitForIdleWorker());
    // Limited again: marked failed this time, no second retry.
    EXPECT_EQ(m_coordinator.failed().value(kCoordWorldID),
              (QSet<QString>{QStringLiteral("app.a"), QStringLiteral("app.b")}));
    m_sleeper.advance(200s);
    EXPECT_TRUE(m_coordinator.pending().isEmpty());
    EXPECT_EQ(m_painter->categoryFlags.size(), 0) << "the world's categories are stored already";

    // An account change asks for both again.
    log.clear();
    m_coordinator.retryAfterAccountChange();
    EXPECT_TRUE(log.contains(
        QStringLiteral("Asking again for 2 apps' symbols now that the account can paint")));
    EXPECT_EQ(m_coordinator.pending().size(), 2);
    log.clear();
    m_coordinator.retryAfterAccountChange();
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(AppSymbolCoordinatorTest, TheUnpaintedLineNamesEachReasonAndKeepsPathsPrivate)
{
    LogCapture log;
    const QList<PaintedApp> apps{coordApp(QStringLiteral("org.a")),
                                 coordApp(QStringLiteral("/opt/b.desktop")),
                                 coordApp(QStringLiteral("org.c"))};
    AppSymbolPaintResult result;
    result.reasons = {{0, SymbolFailureReason::Boxed}};
    // The direction gave no design for org.a's neighbour; the painter's design 0 is org.c.
    m_coordinator.logUnpaintedApps(apps, {{1, SymbolFailureReason::LogoMotif}}, result, {2}, apps);
    EXPECT_TRUE(log.contains(QStringLiteral("3 of 3 apps got no symbol (boxed×1, logoMotif×1): "
                                            "org.a=unknown, <private>=logoMotif, org.c=boxed")));
}

TEST_F(AppSymbolCoordinatorTest, ARateLimitRetryOfAWorldNoLongerShownAsksNothing)
{
    show();
    const PaintedApp app = coordApp(QStringLiteral("app.a"));
    m_coordinator.scheduleRateLimitRetry({app}, coordWorld());
    show(coordWorld(kCoordOtherWorldID));
    m_sleeper.advance(120s);
    EXPECT_TRUE(m_coordinator.pending().isEmpty());
    show();
    m_coordinator.scheduleRateLimitRetry({app}, coordWorld());
    m_sleeper.advance(120s);
    EXPECT_TRUE(m_coordinator.pending().isEmpty()) << "one retry per world and run";
}

/// The progress pill as the repaint drives it: records what it shows; hides 4 s after hideLater.
class CoordFakePill final : public PaintingProgressShowing
{
public:
    explicit CoordFakePill(Sleeper &sleeper)
        : m_sleeper(sleeper)
    {
    }
    void show(const QString &text, bool busy) override
    {
        hideTask.cancel();
        shown.append({text, busy});
        visible = true;
    }
    void hide() override
    {
        ++hides;
        visible = false;
    }
    QCoro::Task<> hideLater(CancelToken token) override
    {
        return hideAfterPause(this, &m_sleeper, token);
    }

    QList<std::pair<QString, bool>> shown;
    int hides = 0;
    bool visible = false;

private:
    static QCoro::Task<> hideAfterPause(CoordFakePill *pill, Sleeper *sleeper, CancelToken token)
    {
        co_await sleeper->sleep(4s, token);
        if (!token.isCancelled())
            pill->hide();
    }
    Sleeper &m_sleeper;
};

class AppSymbolRepaintTest : public AppSymbolCoordinatorTest
{
protected:
    AppSymbolRepaintTest()
    {
        m_coordinator.setPrompter(&m_prompter);
        m_coordinator.setRepaintProgress(&m_pill);
        m_director->costUSD = 0;
    }
    // A hide still waiting ends now, not with the sleeper.
    ~AppSymbolRepaintTest() override { m_pill.hideTask.cancel(); }
    AppSymbolCoordinator::RepaintOutcome repaint(double approved = 0.05)
    {
        return await(m_coordinator.repaintSymbol(coordApp(QStringLiteral("app.a")),
                                                 AppSymbolCoordinator::RepaintSource::DockMenu,
                                                 approved));
    }

    FakePrompter m_prompter;
    CoordFakePill m_pill{m_sleeper};
};

TEST(AppSymbolRepaintSource, NamesWhereTheUserAsked)
{
    using Source = AppSymbolCoordinator::RepaintSource;
    EXPECT_EQ(AppSymbolCoordinator::repaintSourceText(Source::DockMenu),
              QStringLiteral("the Dock's Repaint Icon"));
    EXPECT_EQ(AppSymbolCoordinator::repaintSourceText(Source::DesktopMenu),
              QStringLiteral("the desktop's Repaint Icon"));
    EXPECT_EQ(AppSymbolCoordinator::repaintSourceText(Source::Customize),
              QString::fromUtf8("Customize \xE2\x80\xBA Repaint This Object"));
    EXPECT_EQ(AppSymbolCoordinator::repaintSourceText(Source::Library),
              QString::fromUtf8("the Library's Repaint\xE2\x80\xA6"));
}

TEST_F(AppSymbolRepaintTest, OnlyACallerApprovingLessThanOneObjectIsAsked)
{
    LogCapture log;
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    show();
    m_prompter.confirms = false;
    for (const double approved : {0.016, 0.05, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(approved);
        EXPECT_EQ(repaint(approved), AppSymbolCoordinator::RepaintOutcome::Repainted);
    }
    EXPECT_TRUE(m_prompter.requests.isEmpty());

    log.clear();
    m_pill.shown.clear();
    EXPECT_EQ(repaint(0.0159), AppSymbolCoordinator::RepaintOutcome::NotStarted);
    ASSERT_EQ(m_prompter.requests.size(), 1);
    EXPECT_EQ(
        m_prompter.requests.first(),
        (ConfirmationRequest{QStringLiteral("Repaint this icon?"),
                             QStringLiteral("Brivel will paint a new symbol for this app in this "
                                            "world, for about $0.016."),
                             QStringLiteral("Repaint"), QStringLiteral("Cancel")}));
    EXPECT_FALSE(m_prompter.offeredDontAskAgain);
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_TRUE(m_pill.shown.isEmpty());
}

TEST_F(AppSymbolRepaintTest, ALatePaintingIsDroppedAndThePillShowsWhyForFourSeconds)
{
    LogCapture log;
    show();
    m_painter->hold.emplace();
    bool ended = false;
    AppSymbolCoordinator::RepaintOutcome outcome;
    auto running = [](AppSymbolCoordinator *coordinator, bool *done,
                      AppSymbolCoordinator::RepaintOutcome *into) -> QCoro::Task<> {
        *into = co_await coordinator->repaintSymbol(
            coordApp(QStringLiteral("app.a")), QStringLiteral("the Dock's Repaint Icon"), 0.05);
        *done = true;
    };
    QCoro::Task<> task = running(&m_coordinator, &ended, &outcome);
    ASSERT_TRUE(waitUntil([this] { return !m_painter->designCounts.isEmpty(); }));
    EXPECT_EQ(m_pill.shown, (QList<std::pair<QString, bool>>{
                                {QStringLiteral("Repainting this icon\u2026"), true}}));
    EXPECT_TRUE(m_coordinator.activity()->isPainting(QStringLiteral("app.a")));
    EXPECT_EQ(repaint(), AppSymbolCoordinator::RepaintOutcome::NotStarted) << "one repaint per app";

    m_sleeper.advance(180s);
    ASSERT_TRUE(waitUntil([&ended] { return ended; }));
    const QString line = QStringLiteral(
        "Brivel didn\u2019t hear back in time. Kept the current painting; try again shortly.");
    EXPECT_EQ(outcome, AppSymbolCoordinator::RepaintOutcome::kept(line));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Repaint of app.a kept the current painting: ") + line));
    EXPECT_EQ(m_pill.shown.last(), std::make_pair(line, false));
    EXPECT_FALSE(m_coordinator.activity()->isPainting(QStringLiteral("app.a")));
    m_sleeper.advance(3900ms);
    EXPECT_TRUE(m_pill.visible);
    m_sleeper.advance(100ms);
    EXPECT_FALSE(m_pill.visible);

    m_painter->hold->fire();
    QTest::qWait(50); // room for a save, which must not come
    EXPECT_FALSE(m_store.loadPlan(kCoordWorldID)) << "the late painting never reaches the disk";
}

TEST_F(AppSymbolRepaintTest, ARepaintStoresTheObjectClearsItsMarksAndAddsItsOwnCost)
{
    LogCapture log;
    Plan stored;
    stored.costUSD = 1.0;
    stored.unpaintable = QStringList{QStringLiteral("app.a"), QStringLiteral("app.z")};
    storeObjects(kCoordWorldID, {QStringLiteral("app.old")}, stored);
    show();
    // Set aside after the world was shown (showing would have repainted it at once).
    m_store.updatePlan(kCoordWorldID, [](std::optional<Plan> &plan) {
        plan->pendingRepaint = QMap<QString, AppSymbolStore::Entry>{
            {QStringLiteral("app.a"), coordEntry(QStringLiteral("app.a"))}};
        return true;
    });
    m_coordinator.markFailed({coordApp(QStringLiteral("app.a"))}, kCoordWorldID);
    AppSymbolPaintResult painted;
    painted.symbols.insert(0, coordPicture());
    painted.costUSD = 0.016;
    m_painter->results = {painted};
    m_painter->hold.emplace();

    bool ended = false;
    AppSymbolCoordinator::RepaintOutcome outcome;
    auto running = [](AppSymbolCoordinator *coordinator, bool *done,
                      AppSymbolCoordinator::RepaintOutcome *into) -> QCoro::Task<> {
        *into = co_await coordinator->repaintSymbol(
            coordApp(QStringLiteral("app.a")), QStringLiteral("the Dock's Repaint Icon"), 0.05);
        *done = true;
    };
    QCoro::Task<> task = running(&m_coordinator, &ended, &outcome);
    ASSERT_TRUE(waitUntil([this] { return !m_painter->designCounts.isEmpty(); }));
    // Another job's money recorded while this one paints.
    m_store.updatePlan(kCoordWorldID, [](std::optional<Plan> &plan) {
        plan->costUSD += 0.1;
        return true;
    });
    m_painter->hold->fire();
    ASSERT_TRUE(waitUntil([&ended] { return ended; }));

    EXPECT_EQ(outcome, AppSymbolCoordinator::RepaintOutcome::Repainted);
    const std::optional<Plan> plan = m_store.loadPlan(kCoordWorldID);
    ASSERT_TRUE(plan);
    EXPECT_NEAR(plan->costUSD, 1.1 + 0.016, 1e-9);
    EXPECT_EQ(plan->apps.value(QStringLiteral("app.a")).paintedWith,
              QStringLiteral("B · gpt-image-2.5-sunburst medium"));
    EXPECT_TRUE(plan->apps.contains(QStringLiteral("app.old")));
    EXPECT_EQ(plan->unpaintable, QStringList{QStringLiteral("app.z")});
    ASSERT_TRUE(plan->pendingRepaint);
    EXPECT_FALSE(plan->pendingRepaint->contains(QStringLiteral("app.a")));
    EXPECT_FALSE(m_coordinator.failed().value(kCoordWorldID).contains(QStringLiteral("app.a")));
    EXPECT_FALSE(m_pill.visible);
    EXPECT_EQ(m_pill.hides, 1);
    ASSERT_TRUE(m_coordinator.symbols());
    EXPECT_TRUE(m_coordinator.symbols()->appImages.contains(QStringLiteral("app.a")));
    EXPECT_EQ(m_published.last(), m_coordinator.symbols());
    EXPECT_TRUE(
        m_coordinator.paintedThisSession().contains(kCoordWorldID + QStringLiteral("|app.a")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Repaint of app.a started from the Dock's Repaint Icon")));
    EXPECT_TRUE(log.contains(QStringLiteral("Repainted the symbol for app.a in \u201CW\u201D")));
    EXPECT_FALSE(m_coordinator.activity()->isPainting(QStringLiteral("app.a")));
}

TEST_F(AppSymbolRepaintTest, AWorldSwitchWhilePaintingStoresNothingAndSaysItQuietly)
{
    show();
    m_painter->hold.emplace();
    bool ended = false;
    AppSymbolCoordinator::RepaintOutcome outcome;
    auto running = [](AppSymbolCoordinator *coordinator, bool *done,
                      AppSymbolCoordinator::RepaintOutcome *into) -> QCoro::Task<> {
        *into = co_await coordinator->repaintSymbol(
            coordApp(QStringLiteral("app.a")), QStringLiteral("the Dock's Repaint Icon"), 0.05);
        *done = true;
    };
    QCoro::Task<> task = running(&m_coordinator, &ended, &outcome);
    ASSERT_TRUE(waitUntil([this] { return !m_painter->designCounts.isEmpty(); }));
    show(coordWorld(kCoordOtherWorldID));
    LogCapture log;
    m_painter->hold->fire();
    ASSERT_TRUE(waitUntil([&ended] { return ended; }));
    EXPECT_EQ(outcome, AppSymbolCoordinator::RepaintOutcome::kept(QStringLiteral(
                           "The new painting didn\u2019t come out right. Kept the current one.")));
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_FALSE(m_pill.visible);
    EXPECT_FALSE(m_store.loadPlan(kCoordWorldID));
    EXPECT_FALSE(m_store.loadPlan(kCoordOtherWorldID));
}

TEST_F(AppSymbolRepaintTest, TheOwnAppIsRepaintedAtMostOncePerWorldAndRun)
{
    const PaintedApp own = PaintedApp::fromBundlePath(appBundlePath());
    Plan stored;
    stored.apps.insert(own.key,
                       AppSymbolStore::Entry{QStringLiteral("a lamp"), QStringLiteral("painted"),
                                             QStringLiteral("some older function"),
                                             AppSymbolStore::imageFileName(own.key), std::nullopt,
                                             std::nullopt});
    m_store.savePlan(stored, kCoordWorldID);
    m_coordinator.setShowsOwnApp([] { return true; });
    m_director->fails = true; // every repaint fails and keeps the old painting
    show();
    ASSERT_TRUE(waitUntil([this] { return m_director->calls.size() == 1; }));
    ASSERT_TRUE(waitUntil([this] { return m_coordinator.repainting().isEmpty(); }));
    EXPECT_TRUE(m_prompter.requests.isEmpty()) << "no cost question for the own app";
    show(coordWorld(kCoordOtherWorldID));
    show();
    QTest::qWait(50); // room for a second repaint, which must not start
    EXPECT_EQ(m_director->calls.size(), 1);
}

} // namespace
} // namespace brivel::test
