// SPDX-License-Identifier: MIT
// The clean-up by plan versions, the sharper pass and library pieces in place of painted objects.
#include "symbols/AppSymbolCoordinator.h"

#include "AppSymbolCoordinatorFakes.h"
#include "userfiles/ImagesHaveSamePixels.h"
#include "foundation/SerialWrites.h"
#include "symbols/AppSymbolActivity.h"
#include "support/Await.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/LocaleScope.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

using UpkeepPlan = AppSymbolStore::Plan;

const QString kUpkeepOtherID = QString(64, QLatin1Char('a'));
const QString kUpkeepThirdID = QString(64, QLatin1Char('b'));

// A disc on transparency: an object the isolator takes as it is. (A square fills its own box
// and counts as a tile, which the isolator refuses.)
QImage upkeepDisc(const QColor &color = Qt::darkMagenta, int side = 32)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    const double centre = (side - 1) / 2.0;
    const double radius = side * 10.0 / 32;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if ((x - centre) * (x - centre) + (y - centre) * (y - centre) <= radius * radius)
                image.setPixelColor(x, y, color);
        }
    }
    return image;
}

// An entry painted with the batch preset: the sharper pass leaves it alone.
AppSymbolStore::Entry upkeepEntry(const QString &key)
{
    AppSymbolStore::Entry entry = coordEntry(key);
    entry.paintedWith = AppSymbolCoordinator::batchPreset().name;
    return entry;
}

// A plan every version pass has already treated.
UpkeepPlan stampedPlan(const QString &name = QStringLiteral("W"))
{
    UpkeepPlan plan;
    plan.worldName = name;
    plan.isolationVersion = 1;
    plan.solidityVersion = 1;
    plan.recoveryVersion = 1;
    plan.cutoutVersion = 2;
    plan.motifVersion = 1;
    plan.failureVersion = 1;
    return plan;
}

class AppSymbolUpkeepTest : public TestHomeTest
{
protected:
    AppSymbolUpkeepTest()
    {
        m_sleeper.setHolding(true);
        m_coordinator.setDirector(m_director);
        m_coordinator.setPainter(
            std::make_shared<CoordFakePainter>(m_painter, DockObjectQuality()));
        QObject::connect(
            &m_coordinator, &AppSymbolCoordinator::symbolsChanged,
            [this](std::shared_ptr<const AppSymbolSet> set) { m_published.append(set); });
    }

    std::shared_ptr<const AppSymbolSet> show(const AppSymbolWorld &world = coordWorld())
    {
        return await(m_coordinator.switchWorld(world));
    }
    bool waitUntil(const std::function<bool()> &done) { return QTest::qWaitFor(done, 10000); }
    void storeImages(const QMap<QString, QImage> &images, UpkeepPlan plan,
                     const QString &id = kCoordWorldID,
                     const QMap<AppSymbolCategory, QImage> &categories = {})
    {
        for (auto it = images.cbegin(); it != images.cend(); ++it) {
            if (!plan.apps.contains(it.key()))
                plan.apps.insert(it.key(), upkeepEntry(it.key()));
        }
        plan.hasCategories = !categories.isEmpty();
        m_store.saveAppSymbols(plan, AppSymbolSet(id, images, categories), {});
        if (!categories.isEmpty())
            m_store.saveCategorySymbols(plan, AppSymbolSet(id, {}, categories), std::nullopt);
    }
    QString worldFile(const QString &relative, const QString &id = kCoordWorldID) const
    {
        return m_store.root() + QLatin1Char('/') + id + QLatin1Char('/') + relative;
    }
    QString appFile(const QString &key, const QString &id = kCoordWorldID) const
    {
        return worldFile(QStringLiteral("apps/") + AppSymbolStore::imageFileName(key), id);
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    FakeClock m_clock;
    FakeSleeper m_sleeper{&m_clock};
    AppSymbolStore m_store{AppSymbolStore::defaultRoot(), std::make_shared<SerialWrites>()};
    std::shared_ptr<CoordFakeDirector> m_director = std::make_shared<CoordFakeDirector>(m_clock);
    std::shared_ptr<CoordPainterState> m_painter = std::make_shared<CoordPainterState>();
    AppSymbolCoordinator m_coordinator{m_store, m_clock, m_sleeper};
    QList<std::shared_ptr<const AppSymbolSet>> m_published;
};

// Clean-up by plan versions.

TEST_F(AppSymbolUpkeepTest, LaunchCleanupTreatsEveryUnstampedWorldButTheShownOneThenRecuts)
{
    LogCapture log;
    show(); // nothing stored for it yet
    UpkeepPlan unstamped;
    unstamped.worldName = QStringLiteral("A");
    storeImages({{QStringLiteral("app.1"), upkeepDisc()},
                 {QStringLiteral("app.2"), upkeepDisc(Qt::darkGreen)},
                 {QStringLiteral("app.3"), upkeepDisc(Qt::darkBlue)}},
                unstamped, kUpkeepOtherID);
    storeImages({{QStringLiteral("app.1"), upkeepDisc()}}, stampedPlan(QStringLiteral("B")),
                kUpkeepThirdID);
    unstamped.worldName = QStringLiteral("W");
    storeImages({{QStringLiteral("app.1"), upkeepDisc()}}, unstamped); // on screen at the call

    m_coordinator.startCacheCleanup();
    const TaskHandle<void> cleanup = m_coordinator.isolationTask();
    ASSERT_TRUE(cleanup.isValid());
    await(cleanup.result());

    EXPECT_TRUE(log.contains(
        QStringLiteral("Cleaned cached app symbols for \u201CA\u201D: 3 kept, 0 to repaint when "
                       "shown, 0 category symbols dropped")));
    EXPECT_FALSE(log.contains(QStringLiteral("\u201CB\u201D")));
    EXPECT_FALSE(log.contains(QStringLiteral("\u201CW\u201D")));
    EXPECT_EQ(m_store.loadPlan(kUpkeepOtherID)->isolationVersion, 1);
    EXPECT_EQ(m_store.loadPlan(kUpkeepOtherID)->failureVersion, 1);
    EXPECT_EQ(m_store.loadPlan(kUpkeepOtherID)->motifVersion, 1);
    EXPECT_FALSE(m_store.loadPlan(kCoordWorldID)->isolationVersion);
    EXPECT_TRUE(m_coordinator.recutTask().isValid());
    await(m_coordinator.recutTask().result());
}

TEST_F(AppSymbolUpkeepTest, IsolationSetsFailingObjectsAsideAndDropsFailingCategoriesForGood)
{
    UpkeepPlan plan = stampedPlan();
    plan.isolationVersion.reset();
    storeImages(
        {{QStringLiteral("app.keep"), upkeepDisc()}, {QStringLiteral("app.tile"), coordPicture()}},
        plan, kCoordWorldID,
        {{AppSymbolCategory::Browser, upkeepDisc(Qt::darkYellow)},
         {AppSymbolCategory::Mail, coordPicture()}});
    const QByteArray tileBytes = bytesOf(appFile(QStringLiteral("app.tile")));
    const QByteArray mailBytes = bytesOf(worldFile(QStringLiteral("categories/mail.png")));

    const SymbolIsolator isolator;
    EXPECT_EQ(AppSymbolCoordinator::isolateStoredObjects(m_store, isolator, kCoordWorldID),
              (AppSymbolCoordinator::CleanResult{QStringLiteral("W"), 1, 1, 1}));

    const std::optional<UpkeepPlan> stored = m_store.loadPlan(kCoordWorldID);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->apps.keys(), QStringList{QStringLiteral("app.keep")});
    ASSERT_TRUE(stored->pendingRepaint);
    EXPECT_EQ(stored->pendingRepaint->value(QStringLiteral("app.tile")),
              upkeepEntry(QStringLiteral("app.tile")));
    EXPECT_TRUE(stored->hasCategories);
    EXPECT_EQ(stored->isolationVersion, 1);
    EXPECT_EQ(bytesOf(appFile(QStringLiteral("app.tile"))), tileBytes);
    // The dropped category keeps its bytes under another name and is never loaded again.
    EXPECT_FALSE(QFile::exists(worldFile(QStringLiteral("categories/mail.png"))));
    EXPECT_EQ(bytesOf(worldFile(QStringLiteral("categories/mail.dropped.png"))), mailBytes);
    const std::shared_ptr<const AppSymbolSet> set = m_store.loadSet(kCoordWorldID);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->categorySymbols.keys(), QList<AppSymbolCategory>{AppSymbolCategory::Browser});
    EXPECT_EQ(set->appSymbols.keys(), QStringList{QStringLiteral("app.keep")});

    // Stamped: a second pass changes nothing.
    EXPECT_FALSE(AppSymbolCoordinator::isolateStoredObjects(m_store, isolator, kCoordWorldID));

    // Every category failing: none is left to load.
    UpkeepPlan other = stampedPlan(QStringLiteral("O"));
    other.isolationVersion.reset();
    storeImages({{QStringLiteral("app.keep"), upkeepDisc()}}, other, kUpkeepOtherID,
                {{AppSymbolCategory::Mail, coordPicture()}});
    EXPECT_EQ(AppSymbolCoordinator::isolateStoredObjects(m_store, isolator, kUpkeepOtherID),
              (AppSymbolCoordinator::CleanResult{QStringLiteral("O"), 1, 0, 1}));
    EXPECT_FALSE(m_store.loadPlan(kUpkeepOtherID)->hasCategories);
    EXPECT_TRUE(m_store.loadSet(kUpkeepOtherID)->categorySymbols.isEmpty());
}

TEST_F(AppSymbolUpkeepTest, TheShownWorldIsCleanedAndItsSetAsideObjectsRepaintedAtOnce)
{
    LogCapture log;
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    UpkeepPlan plan = stampedPlan();
    plan.isolationVersion.reset();
    storeImages({{QStringLiteral("app.a"), upkeepDisc()},
                 {QStringLiteral("app.b"), upkeepDisc(Qt::darkGreen)},
                 {QStringLiteral("app.tile"), coordPicture()}},
                plan);

    const std::shared_ptr<const AppSymbolSet> shown = show();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->appSymbols.keys(),
              (QStringList{QStringLiteral("app.a"), QStringLiteral("app.b")}));
    EXPECT_TRUE(log.contains(QStringLiteral("Cleaned cached app symbols for \u201CW\u201D: 2 kept, "
                                            "1 to repaint, 0 category symbols dropped")));
    EXPECT_TRUE(m_coordinator.regenerating().contains(QStringLiteral("app.tile")));
    EXPECT_TRUE(m_coordinator.activity()->isPainting(QStringLiteral("app.tile")));

    ASSERT_TRUE(waitUntil([this] { return !m_coordinator.isolationTask().isValid(); }));
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Repainted 1 of 1 app symbols for \u201CW\u201D: $0.050; world total $0.050")));
    EXPECT_EQ(m_painter->qualities,
              QList<DockObjectQuality>{AppSymbolCoordinator::isolationRepaintQuality()});
    EXPECT_TRUE(m_coordinator.regenerating().isEmpty());
    EXPECT_FALSE(m_coordinator.activity()->isPainting(QStringLiteral("app.tile")));
    EXPECT_TRUE(m_coordinator.symbols()->appSymbols.contains(QStringLiteral("app.tile")));
    const std::optional<UpkeepPlan> stored = m_store.loadPlan(kCoordWorldID);
    EXPECT_FALSE(stored->pendingRepaint);
    EXPECT_EQ(stored->apps.value(QStringLiteral("app.tile")).paintedWith,
              QStringLiteral("B · gpt-image-2.5-sunburst medium"));
}

TEST_F(AppSymbolUpkeepTest, ARepaintThatPaintsSomeMarksTheRestNeverToRepaint)
{
    LogCapture log;
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    UpkeepPlan plan = stampedPlan();
    plan.costUSD = 1;
    plan.unpaintable = QStringList{QStringLiteral("app.c"), QStringLiteral("app.z")};
    plan.pendingRepaint = QMap<QString, AppSymbolStore::Entry>{
        {QStringLiteral("app.c"), coordEntry(QStringLiteral("app.c"))},
        {QStringLiteral("app.a"), coordEntry(QStringLiteral("app.a"))},
        {QStringLiteral("app.b"), coordEntry(QStringLiteral("app.b"))}};
    storeImages({{QStringLiteral("app.shown"), upkeepDisc()}}, plan);
    AppSymbolPaintResult painted; // the first two of the sorted keys
    painted.symbols = {{0, upkeepDisc(Qt::red)}, {1, upkeepDisc(Qt::blue)}};
    painted.costUSD = 0.032;
    m_painter->results = {painted};

    show();
    ASSERT_TRUE(waitUntil([this] { return !m_coordinator.isolationTask().isValid(); }));

    EXPECT_TRUE(log.contains(QStringLiteral(
        "Repainted 2 of 3 app symbols for \u201CW\u201D: $0.032; world total $1.032")));
    const std::optional<UpkeepPlan> stored = m_store.loadPlan(kCoordWorldID);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->pendingRepaint);
    EXPECT_EQ(stored->failureVersion, 1);
    EXPECT_EQ(stored->unpaintable, (QStringList{QStringLiteral("app.c"), QStringLiteral("app.z")}));
    for (const QString &key : {QStringLiteral("app.a"), QStringLiteral("app.b")})
        EXPECT_EQ(stored->apps.value(key).paintedWith,
                  QStringLiteral("B · gpt-image-2.5-sunburst medium"))
            << key.toStdString();
    EXPECT_FALSE(stored->apps.contains(QStringLiteral("app.c")));
    EXPECT_TRUE(m_coordinator.failed().value(kCoordWorldID).contains(QStringLiteral("app.c")));
    EXPECT_TRUE(m_coordinator.failed().value(kCoordWorldID).contains(QStringLiteral("app.z")));
    EXPECT_EQ(m_coordinator.symbols()->appSymbols.keys(),
              (QStringList{QStringLiteral("app.a"), QStringLiteral("app.b"),
                           QStringLiteral("app.shown")}));
}

TEST_F(AppSymbolUpkeepTest, MarksFromBeforeFailuresHadReasonsAreForgottenOnShowing)
{
    LogCapture log;
    UpkeepPlan plan = stampedPlan();
    plan.failureVersion.reset();
    plan.unpaintable = QStringList{QStringLiteral("m.1"), QStringLiteral("m.2"),
                                   QStringLiteral("m.3"), QStringLiteral("m.4"),
                                   QStringLiteral("m.5")};
    storeImages({{QStringLiteral("app.a"), upkeepDisc()}}, plan);

    show();
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Forgot 5 never-repaint marks in \u201CW\u201D (recorded before failures had reasons)")));
    EXPECT_TRUE(m_coordinator.failed().value(kCoordWorldID).isEmpty());
    EXPECT_FALSE(m_store.loadPlan(kCoordWorldID)->unpaintable);
    EXPECT_FALSE(log.contains(QStringLiteral("Cleaned cached app symbols")));
}

// Sharper objects.

TEST_F(AppSymbolUpkeepTest, OnlyObjectsOfAWeakerPresetWithAShownImageAreSharpened)
{
    const AppSymbolSet symbols(kCoordWorldID, {{QStringLiteral("app.shown"), upkeepDisc()}}, {});
    const DockObjectQuality target = AppSymbolCoordinator::batchPreset();
    const struct
    {
        std::optional<QString> paintedWith;
        bool chosen;
    } cases[] = {
        {std::nullopt, true},
        {QStringLiteral("A · current"), true},
        {QStringLiteral("no such preset"), true},
        {QStringLiteral("B · gpt-image-2.5-sunburst medium"), false},
        {QStringLiteral("B · gpt-image-2.5-sunburst medium · tall"), false},
        {QStringLiteral("C · gpt-image-2.5-sunburst high"), false},
    };
    for (const auto &c : cases) {
        AppSymbolStore::Entry entry = coordEntry(QStringLiteral("app.shown"));
        entry.paintedWith = c.paintedWith;
        EXPECT_EQ(AppSymbolCoordinator::needsSharperObject(QStringLiteral("app.shown"), entry,
                                                           symbols, target),
                  c.chosen)
            << c.paintedWith.value_or(QStringLiteral("(none)")).toStdString();
        EXPECT_FALSE(AppSymbolCoordinator::needsSharperObject(QStringLiteral("app.hidden"), entry,
                                                              symbols, target));
    }

    LogCapture log;
    UpkeepPlan plan = stampedPlan();
    AppSymbolStore::Entry high = coordEntry(QStringLiteral("app.a"));
    high.paintedWith = QStringLiteral("C · gpt-image-2.5-sunburst high");
    plan.apps.insert(QStringLiteral("app.a"), high);
    storeImages({{QStringLiteral("app.a"), upkeepDisc()}}, plan);
    show();
    EXPECT_TRUE(m_coordinator.resolutionRepaints().isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("Repainting")));
}

TEST_F(AppSymbolUpkeepTest, TheSharperPassStoresWhatCameOutOncePerWorldAndRun)
{
    LogCapture log;
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    UpkeepPlan plan = stampedPlan();
    plan.costUSD = 0.5;
    QMap<QString, QImage> images;
    for (int i = 0; i < 5; ++i) {
        images.insert(QStringLiteral("app.%1").arg(i), upkeepDisc());
        plan.apps.insert(QStringLiteral("app.%1").arg(i),
                         coordEntry(QStringLiteral("app.%1").arg(i))); // no preset named
    }
    storeImages(images, plan);
    AppSymbolPaintResult painted;
    painted.symbols = {
        {0, upkeepDisc(Qt::red)}, {2, upkeepDisc(Qt::red)}, {4, upkeepDisc(Qt::red)}};
    painted.costUSD = 0.064;
    m_painter->results = {painted};

    show();
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Repainting 5 objects in \u201CW\u201D at B · gpt-image-2.5-sunburst medium")));
    ASSERT_TRUE(waitUntil([&log] { return log.contains(QStringLiteral("Sharper objects")); }));
    EXPECT_TRUE(log.contains(QStringLiteral("Sharper objects for \u201CW\u201D: 3 of 5, $0.064")));
    EXPECT_EQ(m_painter->qualities, QList<DockObjectQuality>{AppSymbolCoordinator::batchPreset()});
    const std::optional<UpkeepPlan> stored = m_store.loadPlan(kCoordWorldID);
    EXPECT_NEAR(stored->costUSD, 0.564, 1e-9);
    const std::shared_ptr<const AppSymbolSet> set = m_store.loadSet(kCoordWorldID);
    for (int i = 0; i < 5; ++i) {
        const QString key = QStringLiteral("app.%1").arg(i);
        const bool sharpened = i % 2 == 0;
        EXPECT_EQ(stored->apps.value(key).paintedWith,
                  sharpened ? std::optional(QStringLiteral("B · gpt-image-2.5-sunburst medium"))
                            : std::nullopt)
            << i;
        EXPECT_EQ(imagesHaveSamePixels(set->appSymbols.value(key), upkeepDisc(Qt::red)), sharpened)
            << i;
    }

    // Away and back in the same run: the two objects left are not tried again.
    show(coordWorld(kUpkeepOtherID));
    show();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_painter->designCounts, QList<qsizetype>{5});
}

TEST_F(AppSymbolUpkeepTest, AnObjectRepaintedDuringTheSharperPassKeepsItsNewPicture)
{
    LogCapture log;
    UpkeepPlan unnamed = stampedPlan();
    for (const QString &key : {QStringLiteral("app.a"), QStringLiteral("app.b")})
        unnamed.apps.insert(key, coordEntry(key));
    storeImages({{QStringLiteral("app.a"), upkeepDisc()}, {QStringLiteral("app.b"), upkeepDisc()}},
                unnamed);
    m_painter->hold.emplace();

    show();
    ASSERT_TRUE(waitUntil([this] { return !m_painter->designCounts.isEmpty(); }));
    // The user repaints app.a meanwhile: a new design and a new picture.
    UpkeepPlan plan = *m_store.loadPlan(kCoordWorldID);
    AppSymbolStore::Entry repainted = coordEntry(QStringLiteral("app.a"));
    repainted.object = QStringLiteral("a lantern");
    repainted.paintedWith = QStringLiteral("C · gpt-image-2.5-sunburst high");
    plan.apps.insert(QStringLiteral("app.a"), repainted);
    m_store.saveAppSymbols(
        plan, AppSymbolSet(kCoordWorldID, {{QStringLiteral("app.a"), upkeepDisc(Qt::yellow)}}, {}),
        {});
    m_painter->hold->fire();

    ASSERT_TRUE(waitUntil([&log] { return log.contains(QStringLiteral("Sharper objects")); }));
    EXPECT_TRUE(log.contains(QStringLiteral("Sharper objects for \u201CW\u201D: 1 of 2")));
    const std::optional<UpkeepPlan> stored = m_store.loadPlan(kCoordWorldID);
    EXPECT_EQ(stored->apps.value(QStringLiteral("app.a")), repainted);
    const std::shared_ptr<const AppSymbolSet> set = m_store.loadSet(kCoordWorldID);
    EXPECT_TRUE(imagesHaveSamePixels(set->appSymbols.value(QStringLiteral("app.a")),
                                     upkeepDisc(Qt::yellow)));
    EXPECT_TRUE(
        imagesHaveSamePixels(set->appSymbols.value(QStringLiteral("app.b")), coordPicture()));
}

// Library pieces.

TEST_F(AppSymbolUpkeepTest, ALibraryPieceInAWorldWithoutPlanStartsAFreshOne)
{
    show();
    ASSERT_TRUE(
        m_coordinator.useLibraryObject(upkeepDisc(), QStringLiteral("app.x"), std::nullopt, {}));
    const std::optional<UpkeepPlan> plan = m_store.loadPlan(kCoordWorldID);
    ASSERT_TRUE(plan);
    UpkeepPlan expected = UpkeepPlan::fresh(coordWorld());
    expected.apps.insert(
        QStringLiteral("app.x"),
        AppSymbolStore::Entry{QString(), QString(), QString(),
                              AppSymbolStore::imageFileName(QStringLiteral("app.x")), std::nullopt,
                              std::nullopt});
    EXPECT_EQ(*plan, expected);
    ASSERT_FALSE(m_published.isEmpty());
    EXPECT_TRUE(imagesHaveSamePixels(m_published.last()->appSymbols.value(QStringLiteral("app.x")),
                                     upkeepDisc()));
    EXPECT_EQ(m_coordinator.symbols(), m_published.last());
}

TEST_F(AppSymbolUpkeepTest, ALibraryPieceKeepsTheEntrysDesignWhereNoneIsGivenAndIsUndone)
{
    UpkeepPlan plan = stampedPlan();
    AppSymbolStore::Entry old = coordEntry(QStringLiteral("app.a"));
    old.paintedWith = QStringLiteral("B · gpt-image-2.5-sunburst medium");
    old.light = DockLight{};
    plan.apps.insert(QStringLiteral("app.a"), old);
    storeImages({{QStringLiteral("app.a"), upkeepDisc()}}, plan);
    show();

    const DockObjectSnapshot snapshot = m_coordinator.storedSnapshot(QStringLiteral("app.a"));
    ASSERT_TRUE(snapshot.entry && snapshot.image);
    EXPECT_EQ(snapshot.entry->object, old.object);
    ASSERT_TRUE(m_coordinator.useLibraryObject(upkeepDisc(Qt::red), QStringLiteral("app.a"),
                                               QStringLiteral("a quill"), {}));
    AppSymbolStore::Entry used =
        m_store.loadPlan(kCoordWorldID)->apps.value(QStringLiteral("app.a"));
    EXPECT_EQ(used, (AppSymbolStore::Entry{QStringLiteral("a quill"), old.description, old.function,
                                           old.file, old.paintedWith, std::nullopt}));
    EXPECT_TRUE(imagesHaveSamePixels(
        m_store.loadSet(kCoordWorldID)->appSymbols.value(QStringLiteral("app.a")),
        upkeepDisc(Qt::red)));

    ASSERT_TRUE(m_coordinator.undoLibraryObject(snapshot));
    used = m_store.loadPlan(kCoordWorldID)->apps.value(QStringLiteral("app.a"));
    old.light.reset();
    EXPECT_EQ(used, old);
    EXPECT_TRUE(imagesHaveSamePixels(
        m_coordinator.symbols()->appSymbols.value(QStringLiteral("app.a")), upkeepDisc()));
    EXPECT_TRUE(imagesHaveSamePixels(
        m_store.loadSet(kCoordWorldID)->appSymbols.value(QStringLiteral("app.a")), upkeepDisc()));
}

TEST_F(AppSymbolUpkeepTest, AShownObjectIsHeldAtTheSizeItIsDrawnAndAnUndoPutsBackTheWholeOne)
{
    const QImage whole = upkeepDisc(Qt::darkMagenta, 768);
    storeImages({{QStringLiteral("app.a"), whole}}, stampedPlan());
    show();

    const std::shared_ptr<const AppSymbolSet> shown = m_coordinator.symbols();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->appSymbols.value(QStringLiteral("app.a")).size(),
              QSize(AppSymbolSet::largestHeldSide, AppSymbolSet::largestHeldSide));
    const PaintedImage drawn = shown->appImages.value(QStringLiteral("app.a"));
    EXPECT_EQ(drawn.size(), QSizeF(AppSymbolSet::imageSide, AppSymbolSet::imageSide));
    EXPECT_EQ(drawn.image().constBits(),
              shown->appSymbols.value(QStringLiteral("app.a")).constBits());
    ASSERT_TRUE(drawn.measuredBounds());

    // The Library's undo keeps the stored picture, not the smaller one shown.
    const DockObjectSnapshot snapshot = m_coordinator.storedSnapshot(QStringLiteral("app.a"));
    ASSERT_TRUE(snapshot.image);
    EXPECT_TRUE(imagesHaveSamePixels(*snapshot.image, whole));
    ASSERT_TRUE(m_coordinator.useLibraryObject(upkeepDisc(Qt::red, 768), QStringLiteral("app.a"),
                                               std::nullopt, {}));
    EXPECT_EQ(m_coordinator.symbols()->appSymbols.value(QStringLiteral("app.a")).width(),
              AppSymbolSet::largestHeldSide);
    ASSERT_TRUE(m_coordinator.undoLibraryObject(snapshot));
    EXPECT_TRUE(imagesHaveSamePixels(
        m_store.loadSet(kCoordWorldID)->appSymbols.value(QStringLiteral("app.a")), whole));
}

TEST_F(AppSymbolUpkeepTest, ASharperScreenHasTheShownObjectsMadeAgainFromTheStoredPictures)
{
    const QImage whole = upkeepDisc(Qt::darkMagenta, 768);
    storeImages({{QStringLiteral("app.a"), whole}}, stampedPlan());
    m_coordinator.setHeldSide(AppSymbolSet::imageSide); // a 1x screen
    show();
    ASSERT_EQ(m_coordinator.symbols()->appSymbols.value(QStringLiteral("app.a")).width(), 128);
    // Shown but never stored (a fallback whose write failed): kept as it shows.
    const QImage unstored = upkeepDisc(Qt::red, 64);
    m_coordinator.mergeSymbols(std::make_shared<const AppSymbolSet>(
        kCoordWorldID, QMap<QString, QImage>{{QStringLiteral("app.b"), unstored}},
        QMap<AppSymbolCategory, QImage>()));
    m_published.clear();

    m_coordinator.setHeldSide(2 * AppSymbolSet::imageSide); // a 2x screen came
    ASSERT_TRUE(waitUntil([this] { return !m_published.isEmpty(); }));
    const std::shared_ptr<const AppSymbolSet> sharp = m_coordinator.symbols();
    EXPECT_EQ(m_published.last(), sharp);
    // Made from the whole stored picture, not the 128-pixel one enlarged.
    const std::shared_ptr<const AppSymbolSet> fromStore = AppSymbolSet::held(
        m_store.loadSet(kCoordWorldID), 2 * AppSymbolSet::imageSide);
    EXPECT_EQ(sharp->appSymbols.value(QStringLiteral("app.a")).size(), QSize(256, 256));
    EXPECT_TRUE(imagesHaveSamePixels(sharp->appSymbols.value(QStringLiteral("app.a")),
                                     fromStore->appSymbols.value(QStringLiteral("app.a"))));
    EXPECT_DOUBLE_EQ(sharp->appImages.value(QStringLiteral("app.a")).size().width(),
                     AppSymbolSet::imageSide);
    EXPECT_TRUE(imagesHaveSamePixels(sharp->appSymbols.value(QStringLiteral("app.b")), unstored));

    // The same side again makes nothing anew.
    m_coordinator.setHeldSide(2 * AppSymbolSet::imageSide);
    QTest::qWait(50);
    EXPECT_EQ(m_published.size(), 1);
}

TEST_F(AppSymbolUpkeepTest, UndoingForAnAppWithoutPictureRemovesItsEntry)
{
    storeImages({{QStringLiteral("app.a"), upkeepDisc()}}, stampedPlan());
    show();
    const DockObjectSnapshot snapshot = m_coordinator.storedSnapshot(QStringLiteral("app.new"));
    EXPECT_FALSE(snapshot.image || snapshot.entry);
    ASSERT_TRUE(m_coordinator.useLibraryObject(upkeepDisc(Qt::red), QStringLiteral("app.new"),
                                               std::nullopt, QStringLiteral("p")));

    ASSERT_TRUE(m_coordinator.undoLibraryObject(snapshot));
    EXPECT_FALSE(m_store.loadPlan(kCoordWorldID)->apps.contains(QStringLiteral("app.new")));
    EXPECT_FALSE(m_coordinator.symbols()->appSymbols.contains(QStringLiteral("app.new")));
    EXPECT_TRUE(m_coordinator.symbols()->appSymbols.contains(QStringLiteral("app.a")));

    // An unreadable plan: nothing to take the entry out of.
    QFile plan(worldFile(QStringLiteral("plan.json")));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.write("{");
    plan.close();
    EXPECT_FALSE(m_coordinator.undoLibraryObject(snapshot));
}

TEST_F(AppSymbolUpkeepTest, AFailedLibraryWriteIsLoggedAndChangesNothingShown)
{
    LogCapture log;
    // No world yet: nothing is written.
    EXPECT_FALSE(
        m_coordinator.useLibraryObject(upkeepDisc(), QStringLiteral("app.x"), std::nullopt, {}));
    EXPECT_FALSE(m_store.loadPlan(kCoordWorldID));
    show();
    QDir().mkpath(worldFile(QString()));
    QFile blocker(worldFile(QStringLiteral("apps")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the image folder must be
    blocker.close();
    const std::shared_ptr<const AppSymbolSet> before = m_coordinator.symbols();
    const qsizetype published = m_published.size();

    EXPECT_FALSE(
        m_coordinator.useLibraryObject(upkeepDisc(), QStringLiteral("app.x"), std::nullopt, {}));
    EXPECT_TRUE(log.contains(QStringLiteral("Couldn't use a library object: ")));
    EXPECT_EQ(m_coordinator.symbols(), before);
    EXPECT_EQ(m_published.size(), published);
}

} // namespace
} // namespace brivel::test
