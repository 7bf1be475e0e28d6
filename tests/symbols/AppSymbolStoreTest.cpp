// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolStore.h"

#include "foundation/AppNotifications.h"
#include "foundation/Error.h"
#include "platform/screens/ScreenSource.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace brivel::test {
namespace {

const QString kWorldA = QString(64, QLatin1Char('a'));
const QString kWorldB = QString(64, QLatin1Char('b'));

QImage storeTestPicture(const QColor &color, int side = 32)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = side / 4; y < side; ++y) {
        for (int x = side / 4; x < side * 3 / 4; ++x)
            image.setPixelColor(x, y, color);
    }
    return image;
}

AppSymbolStore::Entry storeTestEntry(const QString &key, const QString &object)
{
    return AppSymbolStore::Entry{object,
                                 QStringLiteral("painted ") + object,
                                 QStringLiteral("web browser"),
                                 AppSymbolStore::imageFileName(key),
                                 std::nullopt,
                                 std::nullopt};
}

// Keeps every file this process writes below `bytes` while it lives: the one failure even root
// meets. The signal the kernel sends for it is ignored meanwhile, so writes just fail.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_saved{};
    void (*m_previousHandler)(int) = nullptr;
};

class AppSymbolStoreTest : public TestHomeTest
{
protected:
    QString worldFolder(const QString &id = kWorldA) const
    {
        return m_store.root() + QLatin1Char('/') + id;
    }
    QString planPath(const QString &id = kWorldA) const
    {
        return worldFolder(id) + QStringLiteral("/plan.json");
    }
    QJsonObject planFileJson(const QString &id = kWorldA) const
    {
        return QJsonDocument::fromJson(readFile(planPath(id))).object();
    }
    void writePlanJson(const QJsonObject &json, const QString &id = kWorldA)
    {
        writeFile(planPath(id), QJsonDocument(json).toJson());
    }

    AppSymbolStore::Plan twoAppPlan() const
    {
        AppSymbolStore::Plan plan;
        plan.worldName = QStringLiteral("Tide Pools");
        plan.motifs = {QStringLiteral("pomegranate")};
        plan.apps.insert(QStringLiteral("com.a"),
                         storeTestEntry(QStringLiteral("com.a"), QStringLiteral("shell")));
        plan.apps.insert(QStringLiteral("com.b"),
                         storeTestEntry(QStringLiteral("com.b"), QStringLiteral("kelp")));
        return plan;
    }

    AppNotifications m_notifications;
    AppSymbolStore m_store{AppSymbolStore::defaultRoot(), std::make_shared<SerialWrites>(),
                           &m_notifications};
};

TEST(AppSymbolStoreNames, ImageFileNamesAreTwentyFourHexDigitsOfTheKeysDigest)
{
    EXPECT_EQ(AppSymbolStore::imageFileName(QString()),
              QStringLiteral("e3b0c44298fc1c149afbf4c8.png"));
    EXPECT_EQ(AppSymbolStore::imageFileName(QStringLiteral("brivel.trash")),
              QStringLiteral("48598c1235ddc4bb971b563e.png"));
    EXPECT_EQ(AppSymbolStore::imageFileName(QStringLiteral("com.apple.Safari")),
              QStringLiteral("7cd9df4fce2816bcb43439ff.png"));
    EXPECT_EQ(hexByteStrings(QByteArray("\x00\x0f\xff", 3)), (QStringList{"00", "0f", "ff"}));
}

TEST(AppSymbolHeldSet, TheHeldSideIsThePixelsTheSharpestScreenNeeds)
{
    struct Case
    {
        std::vector<double> ratios;
        int side;
    };
    for (const Case &c :
         {Case{{1.0}, 128}, Case{{1.0, 2.0}, 256}, Case{{2.0, 1.0}, 256}, Case{{1.25}, 160},
          Case{{1.0 + 1e-9}, 128}, Case{{1.51}, 194}, Case{{4.0}, 384}, Case{{0.5}, 128},
          Case{{}, AppSymbolSet::largestHeldSide}}) {
        QList<ScreenSourceScreen> screens;
        std::string trace;
        for (const double ratio : c.ratios) {
            screens.append(ScreenSourceScreen{{}, ratio});
            trace += std::to_string(ratio) + ' ';
        }
        SCOPED_TRACE(trace);
        EXPECT_EQ(AppSymbolSet::heldSide(screens), c.side);
    }
}

TEST(AppSymbolHeldSet, LongObjectsAreHeldAtTheHeldSideAndTheOthersKeepTheirImages)
{
    const auto small = std::make_shared<const AppSymbolSet>(
        kWorldA, QMap<QString, QImage>{{QStringLiteral("app.small"), storeTestPicture(Qt::red)}},
        QMap<AppSymbolCategory, QImage>());
    EXPECT_EQ(AppSymbolSet::held(small, AppSymbolSet::largestHeldSide), small);
    EXPECT_EQ(AppSymbolSet::held(nullptr, AppSymbolSet::largestHeldSide), nullptr);

    QImage wide = storeTestPicture(Qt::blue, 768).scaled(768, 400);
    const auto large = std::make_shared<const AppSymbolSet>(
        kWorldA,
        QMap<QString, QImage>{{QStringLiteral("app.small"), storeTestPicture(Qt::red)},
                              {QStringLiteral("app.wide"), wide}},
        QMap<AppSymbolCategory, QImage>{
            {allAppSymbolCategories().front(), storeTestPicture(Qt::green, 1024)}});
    const std::shared_ptr<const AppSymbolSet> held = AppSymbolSet::held(
        large, AppSymbolSet::largestHeldSide);
    ASSERT_NE(held, large);
    EXPECT_EQ(held->recipeID, kWorldA);
    EXPECT_EQ(held->appSymbols.value(QStringLiteral("app.wide")).size(), QSize(384, 200));
    EXPECT_EQ(held->categorySymbols.first().size(), QSize(384, 384));
    EXPECT_EQ(held->appImages.value(QStringLiteral("app.wide")).size().width(),
              AppSymbolSet::imageSide);
    EXPECT_TRUE(held->appImages.value(QStringLiteral("app.wide")).measuredBounds());
    EXPECT_EQ(held->appImages.value(QStringLiteral("app.small")),
              large->appImages.value(QStringLiteral("app.small")));
    // The set it came from is left whole.
    EXPECT_EQ(large->appSymbols.value(QStringLiteral("app.wide")).size(), QSize(768, 400));
}

TEST_F(AppSymbolStoreTest, RootIsAppSymbolsInTheSupportFolder)
{
    EXPECT_EQ(AppSymbolStore::defaultRoot(),
              m_home.dataHome() + QStringLiteral("/Brivel/app-symbols"));
}

TEST_F(AppSymbolStoreTest, PlansAreWrittenSortedWithoutAbsentFieldsAndReadBack)
{
    AppSymbolWorld world;
    world.name = QStringLiteral("Tide Pools");
    world.art.motifs = QStringList{QStringLiteral("kelp")};
    AppSymbolStore::Plan plan = AppSymbolStore::Plan::fresh(world);
    EXPECT_EQ(plan.motifs, QStringList{QStringLiteral("kelp")});
    EXPECT_EQ(plan.isolationVersion, 1);
    EXPECT_EQ(plan.solidityVersion, 1);
    EXPECT_EQ(plan.recoveryVersion, 1);
    EXPECT_EQ(plan.cutoutVersion, 2);
    EXPECT_EQ(plan.costUSD, 0);
    EXPECT_FALSE(plan.motifVersion || plan.failureVersion || plan.unpaintable
                 || plan.pendingRepaint);
    EXPECT_TRUE(AppSymbolStore::Plan::fresh(AppSymbolWorld{}).motifs.isEmpty());

    AppSymbolStore::Entry lit = storeTestEntry(QStringLiteral("com.a"), QStringLiteral("lantern"));
    lit.paintedWith = QStringLiteral("B");
    lit.light = DockLight{DockLightKind::Flame, ThemeColor(1, 0.5, 0)};
    plan.apps.insert(QStringLiteral("com.a"), lit);
    plan.unpaintable = QStringList{QStringLiteral("z"), QStringLiteral("m")};
    m_store.savePlan(plan, kWorldA);

    const QByteArray bytes = readFile(planPath());
    EXPECT_TRUE(bytes.contains("\n    ")); // pretty
    const QJsonObject json = planFileJson();
    EXPECT_EQ(json.keys(), (QStringList{"apps", "costUSD", "cutoutVersion", "hasCategories",
                                        "isolationVersion", "motifs", "recoveryVersion",
                                        "solidityVersion", "unpaintable", "version", "worldName"}));
    EXPECT_TRUE(bytes.indexOf("\"apps\"") < bytes.indexOf("\"costUSD\"")); // sorted in the file too
    EXPECT_EQ(json.value("unpaintable").toArray(), (QJsonArray{"m", "z"}));
    EXPECT_EQ(json.value("apps")["com.a"]["light"].toObject(),
              (QJsonObject{{"kind", "flame"}, {"color", "#FF8000"}}));

    plan.unpaintable = QStringList{QStringLiteral("m"), QStringLiteral("z")};
    lit.light->color = ThemeColor::initHex(QStringLiteral("#FF8000")).value();
    plan.apps.insert(QStringLiteral("com.a"), lit);
    EXPECT_EQ(m_store.loadPlan(kWorldA), plan);
}

TEST_F(AppSymbolStoreTest, APlanMissingARequiredKeyIsNoPlanAndUnknownKeysAreDropped)
{
    QJsonObject json = twoAppPlan().toJson();
    json.remove(QStringLiteral("costUSD"));
    writePlanJson(json);
    writeFile(worldFolder() + QLatin1Char('/') + QStringLiteral("apps/")
                  + AppSymbolStore::imageFileName("com.a"),
              QByteArray());
    EXPECT_FALSE(m_store.loadPlan(kWorldA));
    EXPECT_FALSE(m_store.loadSet(kWorldA));
    EXPECT_TRUE(m_store.storedWorldIDs().isEmpty());

    // Malformed plans are none as well: a bad light, a non-integer version, a broken file.
    for (const QByteArray &broken : {QByteArray("{"), QByteArray("[]")}) {
        writeFile(planPath(), broken);
        EXPECT_FALSE(m_store.loadPlan(kWorldA));
    }
    QJsonObject badLight = twoAppPlan().toJson();
    QJsonObject apps = badLight.value("apps").toObject();
    QJsonObject entry = apps.value("com.a").toObject();
    entry.insert("light", QJsonObject{{"kind", "torch"}, {"color", "#FFFFFF"}});
    apps.insert("com.a", entry);
    badLight.insert("apps", apps);
    writePlanJson(badLight);
    EXPECT_FALSE(m_store.loadPlan(kWorldA));
    QJsonObject fractional = twoAppPlan().toJson();
    fractional.insert("version", 1.5);
    writePlanJson(fractional);
    EXPECT_FALSE(m_store.loadPlan(kWorldA));

    QJsonObject extra = twoAppPlan().toJson();
    extra.insert(QStringLiteral("futureKey"), true);
    writePlanJson(extra);
    const std::optional<AppSymbolStore::Plan> plan = m_store.loadPlan(kWorldA);
    ASSERT_TRUE(plan);
    m_store.savePlan(*plan, kWorldA);
    EXPECT_FALSE(planFileJson().contains(QStringLiteral("futureKey")));
}

TEST_F(AppSymbolStoreTest, SavedObjectsLoadAsMeasuredImagesAndOnlyPlannedOnesAreWritten)
{
    AppSymbolStore::Plan plan = twoAppPlan();
    const QMap<QString, QImage> apps{{QStringLiteral("com.a"), storeTestPicture(Qt::red)},
                                     {QStringLiteral("com.b"), storeTestPicture(Qt::green, 64)},
                                     {QStringLiteral("com.unplanned"), storeTestPicture(Qt::blue)}};
    const AppSymbolSet set(kWorldA, apps,
                           {{AppSymbolCategory::Music, storeTestPicture(Qt::yellow)}});
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    m_store.saveAppSymbols(plan, set, {QByteArray("sheet")});
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(QDir(worldFolder() + QStringLiteral("/apps")).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(QFile::exists(worldFolder() + QStringLiteral("/apps/")
                               + AppSymbolStore::imageFileName(QStringLiteral("com.unplanned"))));
    const QStringList sheets =
        QDir(worldFolder() + QStringLiteral("/sheets")).entryList(QDir::Files);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^apps-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.png$"))
            .match(sheets.first())
            .hasMatch());

    // Category files wait for "hasCategories".
    m_store.saveCategorySymbols(plan, set, std::nullopt);
    EXPECT_EQ(saved.count(), 2);
    EXPECT_TRUE(QFile::exists(worldFolder() + QStringLiteral("/categories/music.png")));
    std::shared_ptr<const AppSymbolSet> loaded = m_store.loadSet(kWorldA);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->recipeID, kWorldA);
    EXPECT_EQ(loaded->appSymbols.keys(), (QList<QString>{"com.a", "com.b"}));
    EXPECT_TRUE(loaded->categorySymbols.isEmpty());
    plan.hasCategories = true;
    m_store.savePlan(plan, kWorldA);
    loaded = m_store.loadSet(kWorldA);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->categorySymbols.keys(), QList<AppSymbolCategory>{AppSymbolCategory::Music});
    EXPECT_EQ(loaded->categoryImages.keys(), QList<AppSymbolCategory>{AppSymbolCategory::Music});

    // Held on the way in, a set has the very pixels and bounds of one held after.
    const std::shared_ptr<const AppSymbolSet> heldAfter = AppSymbolSet::held(loaded, 16);
    const std::shared_ptr<const AppSymbolSet> heldIn = m_store.loadSet(kWorldA, 16);
    ASSERT_TRUE(heldAfter && heldIn);
    EXPECT_EQ(heldIn->appSymbols.keys(), heldAfter->appSymbols.keys());
    for (const QString &key : heldAfter->appSymbols.keys()) {
        EXPECT_EQ(heldIn->appSymbols.value(key), heldAfter->appSymbols.value(key))
            << key.toStdString();
        ASSERT_TRUE(heldIn->appImages.value(key).measuredBounds());
        EXPECT_EQ(heldIn->appImages.value(key).measuredBounds()->widthShare,
                  heldAfter->appImages.value(key).measuredBounds()->widthShare);
    }
    EXPECT_EQ(heldIn->categorySymbols.value(AppSymbolCategory::Music),
              heldAfter->categorySymbols.value(AppSymbolCategory::Music));

    // 128 points whatever the pixels, with the object's bounds measured once, here.
    const PaintedImage b = loaded->appImages.value(QStringLiteral("com.b"));
    EXPECT_EQ(b.size(), QSizeF(128, 128));
    EXPECT_EQ(b.pixelSize(), QSize(64, 64));
    ASSERT_TRUE(b.measuredBounds());
    EXPECT_NEAR(b.measuredBounds()->widthShare, 0.5, 0.03);
    EXPECT_EQ(loaded->appSymbols.value(QStringLiteral("com.a")).pixelColor(16, 16),
              QColor(Qt::red));

    // A deleted image leaves the app out while its entry stays; no image at all is no set.
    QFile::remove(worldFolder() + QStringLiteral("/apps/")
                  + AppSymbolStore::imageFileName(QStringLiteral("com.a")));
    EXPECT_EQ(m_store.loadSet(kWorldA)->appImages.keys(), QList<QString>{"com.b"});
    EXPECT_TRUE(m_store.loadPlan(kWorldA)->apps.contains(QStringLiteral("com.a")));
    plan.hasCategories = false;
    plan.apps.remove(QStringLiteral("com.b"));
    m_store.savePlan(plan, kWorldA);
    EXPECT_FALSE(m_store.loadSet(kWorldA));
}

TEST_F(AppSymbolStoreTest, AFailedWritePostsNothing)
{
    QDir().mkpath(QFileInfo(m_store.root()).absolutePath());
    writeFile(m_store.root(), "a file where the store folder belongs");
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    EXPECT_THROW(m_store.savePlan(twoAppPlan(), kWorldA), Error);
    EXPECT_THROW(m_store.saveAppSymbols(twoAppPlan(), AppSymbolSet(kWorldA, {}, {}), {}), Error);
    EXPECT_EQ(saved.count(), 0);
}

TEST_F(AppSymbolStoreTest, OnlyWorldsWithAReadablePlanAreListed)
{
    m_store.savePlan(twoAppPlan(), kWorldB);
    m_store.savePlan(twoAppPlan(), kWorldA);
    writeFile(m_store.root() + QStringLiteral("/.DS_Store"), "Bud1");
    QDir().mkpath(worldFolder(QString(64, QLatin1Char('c'))));
    // A readable plan under a name that is no recipe id is no world of this store.
    writeFile(m_store.root() + QStringLiteral("/Other/plan.json"),
              QJsonDocument(twoAppPlan().toJson()).toJson());
    EXPECT_EQ(m_store.storedWorldIDs(), (QStringList{kWorldA, kWorldB}));
    EXPECT_FALSE(m_store.loadPlan(QStringLiteral("Other")));
}

TEST_F(AppSymbolStoreTest, ForgettingNeverRepaintMarksRunsOncePerVersion)
{
    AppSymbolStore::Plan plan = twoAppPlan();
    plan.unpaintable = QStringList{QStringLiteral("com.x"), QStringLiteral("com.y")};
    m_store.savePlan(plan, kWorldA);
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);

    EXPECT_EQ(m_store.forgetUnpaintable(kWorldA), 2);
    const QJsonObject json = planFileJson();
    EXPECT_EQ(json.value("failureVersion"), 1);
    EXPECT_FALSE(json.contains("unpaintable"));
    const QDateTime written = QFileInfo(planPath()).lastModified();
    EXPECT_EQ(m_store.forgetUnpaintable(kWorldA), 0);
    EXPECT_EQ(saved.count(), 1); // the second call wrote nothing
    EXPECT_EQ(QFileInfo(planPath()).lastModified(), written);

    plan.failureVersion = 2;
    plan.unpaintable = QStringList{QStringLiteral("com.x")};
    m_store.savePlan(plan, kWorldA);
    EXPECT_EQ(m_store.forgetUnpaintable(kWorldA), 1);
    EXPECT_EQ(m_store.loadPlan(kWorldA)->failureVersion, 1);
    EXPECT_EQ(m_store.forgetUnpaintable(kWorldB), 0); // no plan
}

TEST_F(AppSymbolStoreTest, OneObjectPerMotifKeepsTheSmallerKeyAndTheProgramsOwnTiles)
{
    AppSymbolStore::Plan plan;
    plan.motifs = {QStringLiteral("pomegranate")};
    plan.apps.insert(QStringLiteral("com.a"),
                     storeTestEntry(QStringLiteral("com.a"), QStringLiteral("pomegranate lamp")));
    plan.apps.insert(QStringLiteral("com.b"),
                     storeTestEntry(QStringLiteral("com.b"), QStringLiteral("pomegranate vase")));
    plan.apps.insert(
        QStringLiteral("brivel.trash"),
        storeTestEntry(QStringLiteral("brivel.trash"), QStringLiteral("pomegranate bin")));
    EXPECT_EQ(plan.duplicateObjectKeys(), QStringList{QStringLiteral("com.b")});
    EXPECT_EQ(plan.objectNames(),
              (QStringList{"pomegranate bin", "pomegranate lamp", "pomegranate vase"}));

    m_store.saveAppSymbols(
        plan, AppSymbolSet(kWorldA, {{QStringLiteral("com.b"), storeTestPicture(Qt::red)}}, {}),
        {});
    EXPECT_EQ(m_store.dropDuplicateObjects(kWorldA), 1);
    const AppSymbolStore::Plan after = m_store.loadPlan(kWorldA).value();
    EXPECT_EQ(after.apps.keys(), (QList<QString>{"brivel.trash", "com.a"}));
    EXPECT_EQ(after.motifVersion, 1);
    EXPECT_TRUE(QFile::exists(worldFolder() + QStringLiteral("/apps/")
                              + AppSymbolStore::imageFileName(QStringLiteral("com.b"))));
    EXPECT_EQ(m_store.dropDuplicateObjects(kWorldA), 0);
}

// Regression: the passes reported their count although the plan was never written.
TEST_F(AppSymbolStoreTest, APassWhoseWriteFailsCountsNothing)
{
    AppSymbolStore::Plan plan = twoAppPlan();
    plan.unpaintable = QStringList{QStringLiteral("com.x"), QStringLiteral("com.y")};
    plan.apps.insert(QStringLiteral("com.c"),
                     storeTestEntry(QStringLiteral("com.c"), QStringLiteral("pomegranate jar")));
    plan.apps.insert(QStringLiteral("com.d"),
                     storeTestEntry(QStringLiteral("com.d"), QStringLiteral("pomegranate cup")));
    m_store.savePlan(plan, kWorldA);
    const QByteArray before = readFile(planPath());
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    int forgotten = -1;
    int dropped = -1;
    {
        // No file may grow at all meanwhile, the test's own output included: only count here.
        const FileSizeLimit limit(0);
        forgotten = m_store.forgetUnpaintable(kWorldA);
        dropped = m_store.dropDuplicateObjects(kWorldA);
    }
    EXPECT_EQ(forgotten, 0);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(readFile(planPath()), before); // not replaced by a cut-short file
    EXPECT_EQ(m_store.forgetUnpaintable(kWorldA), 2);
    EXPECT_EQ(m_store.dropDuplicateObjects(kWorldA), 1);
}

// Regression: a plan arrives from downloads too, and its file name was a path.
TEST_F(AppSymbolStoreTest, AnEntryFileThatIsNoPlainPngNameIsNeitherReadNorWritten)
{
    writeFile(m_store.root() + QStringLiteral("/x.png"), QByteArray());
    QImage outside = storeTestPicture(Qt::red);
    outside.save(m_store.root() + QStringLiteral("/x.png"));
    AppSymbolStore::Plan plan = twoAppPlan();
    plan.apps[QStringLiteral("com.a")].file = QStringLiteral("../x.png");
    plan.apps[QStringLiteral("com.b")].file = QStringLiteral("picture.jpg");
    const QByteArray outsideBytes = readFile(m_store.root() + QStringLiteral("/x.png"));

    m_store.saveAppSymbols(plan,
                           AppSymbolSet(kWorldA,
                                        {{QStringLiteral("com.a"), storeTestPicture(Qt::blue)},
                                         {QStringLiteral("com.b"), storeTestPicture(Qt::blue)}},
                                        {}),
                           {});
    EXPECT_EQ(readFile(m_store.root() + QStringLiteral("/x.png")), outsideBytes);
    EXPECT_TRUE(QDir(worldFolder() + QStringLiteral("/apps")).entryList(QDir::Files).isEmpty());
    outside.save(worldFolder() + QStringLiteral("/apps/picture.jpg"), "png");
    EXPECT_FALSE(m_store.loadSet(kWorldA));
    EXPECT_EQ(m_store.loadPlan(kWorldA)->apps.size(), 2); // the entries stay
}

// Regression: the world id is a path component.
TEST_F(AppSymbolStoreTest, IdsThatAreNoRecipeIdsAreRefused)
{
    const QString probe = m_home.dataHome() + QStringLiteral("/Brivel/plan.json");
    writeFile(m_store.root() + QStringLiteral("/keep"), "kept");
    for (const QString &id : {QStringLiteral(".."), QStringLiteral("a/b"),
                              QStringLiteral("a/../../x"), QString(), kWorldA.toUpper()}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_THROW(m_store.savePlan(twoAppPlan(), id), Error);
        EXPECT_THROW(m_store.saveAppSymbols(twoAppPlan(), AppSymbolSet(id, {}, {}), {}), Error);
        EXPECT_THROW(m_store.saveCategorySymbols(twoAppPlan(), AppSymbolSet(id, {}, {}), {}),
                     Error);
        EXPECT_THROW(m_store.removeWorld(id), Error);
        EXPECT_THROW(
            m_store.updatePlan(id, [](std::optional<AppSymbolStore::Plan> &) { return true; }),
            Error);
        EXPECT_FALSE(m_store.loadPlan(id));
        EXPECT_FALSE(m_store.loadSet(id));
        EXPECT_EQ(m_store.forgetUnpaintable(id), 0);
        EXPECT_EQ(m_store.dropDuplicateObjects(id), 0);
    }
    EXPECT_FALSE(QFile::exists(probe));
    EXPECT_EQ(readFile(m_store.root() + QStringLiteral("/keep")), QByteArray("kept"));
    EXPECT_EQ(QDir(m_home.dataHome()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Brivel"});
}

TEST_F(AppSymbolStoreTest, RemovingAWorldDeletesItsFolderButNeverFollowsALink)
{
    LogCapture log;
    m_store.removeWorld(kWorldA); // nothing there: nothing happens
    EXPECT_FALSE(log.contains(QStringLiteral("Removed app symbols")));

    m_store.saveAppSymbols(
        twoAppPlan(),
        AppSymbolSet(kWorldA, {{QStringLiteral("com.a"), storeTestPicture(Qt::red)}}, {}),
        {QByteArray("sheet")});
    m_store.removeWorld(kWorldA);
    EXPECT_FALSE(QFileInfo::exists(worldFolder()));
    EXPECT_TRUE(log.contains(QStringLiteral("Removed app symbols for ") + kWorldA,
                             QStringLiteral("ArtPipeline")));

    const QString elsewhere = m_home.home() + QStringLiteral("/Pictures");
    writeFile(elsewhere + QStringLiteral("/plan.json"), "mine");
    QDir().mkpath(m_store.root());
    ASSERT_TRUE(QFile::link(elsewhere, worldFolder(kWorldB)));
    m_store.removeWorld(kWorldB);
    EXPECT_FALSE(QFileInfo(worldFolder(kWorldB)).isSymLink());
    EXPECT_EQ(readFile(elsewhere + QStringLiteral("/plan.json")), QByteArray("mine"));
}

TEST_F(AppSymbolStoreTest, PlanChangesFromManyThreadsAllArrive)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([this, i] {
            m_store.updatePlan(kWorldA, [i](std::optional<AppSymbolStore::Plan> &plan) {
                if (!plan)
                    plan = AppSymbolStore::Plan::fresh(AppSymbolWorld{});
                const QString key = QStringLiteral("com.app%1").arg(i);
                plan->apps.insert(key, storeTestEntry(key, QStringLiteral("object")));
                return true;
            });
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(m_store.loadPlan(kWorldA)->apps.size(), 8);

    // A change that leaves no plan, or declines, writes nothing.
    EXPECT_FALSE(
        m_store.updatePlan(kWorldB, [](std::optional<AppSymbolStore::Plan> &) { return true; }));
    EXPECT_FALSE(QFileInfo::exists(worldFolder(kWorldB)));
}

// Regression: the passes read the plan outside the write lock, so a plan written between their
// read and their write was lost; a removal did not wait for a save either.
TEST_F(AppSymbolStoreTest, PassesAndRemovalWaitForAWriteInProgress)
{
    AppSymbolStore::Plan plan = twoAppPlan();
    plan.unpaintable = QStringList{QStringLiteral("com.x")};
    m_store.savePlan(plan, kWorldA);

    const AppSymbolStore copy = m_store; // copies share the lock
    std::thread pass;
    {
        std::lock_guard writing(m_store.writes().lock());
        pass = std::thread([&copy] { copy.forgetUnpaintable(kWorldA); });
        // The pass is now blocked (no sign of a thread waiting on a lock shows it); a write that
        // lands meanwhile must survive it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        plan.apps.insert(QStringLiteral("com.new"),
                         storeTestEntry(QStringLiteral("com.new"), QStringLiteral("reed")));
        m_store.savePlan(plan, kWorldA);
    }
    pass.join();
    const AppSymbolStore::Plan after = m_store.loadPlan(kWorldA).value();
    EXPECT_TRUE(after.apps.contains(QStringLiteral("com.new")));
    EXPECT_EQ(after.failureVersion, 1);

    std::thread removal;
    {
        std::lock_guard writing(m_store.writes().lock());
        removal = std::thread([&copy] { copy.removeWorld(kWorldA); });
        // Room for the removal to go ahead, which it must not while a save may be running.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(QFileInfo::exists(planPath()));
    }
    removal.join();
    EXPECT_FALSE(QFileInfo::exists(worldFolder()));
}

} // namespace
} // namespace brivel::test
