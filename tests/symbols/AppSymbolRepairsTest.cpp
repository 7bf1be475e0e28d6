// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolCoordinator.h"

#include "art/pixels/ObjectRaster.h"
#include "userfiles/ImagesHaveSamePixels.h"
#include "foundation/SerialWrites.h"
#include "support/FakeClock.h"
#include "support/Await.h"
#include "support/FakeSleeper.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

using Plan = AppSymbolStore::Plan;

const QString kRepairWorldID = QString(64, QLatin1Char('e'));

// A square object on a transparent picture, every pixel of it at `alpha` (premultiplied).
QImage repairSquare(const QColor &color, int alpha = 255, int side = 64, int inset = 12)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QColor painted = color;
    painted.setAlpha(alpha);
    for (int y = inset; y < side - inset; ++y) {
        for (int x = inset; x < side - inset; ++x)
            image.setPixelColor(x, y, painted);
    }
    return image;
}

AppSymbolStore::Entry repairEntry(const QString &key,
                                  const QString &painted = QStringLiteral("painted"))
{
    return AppSymbolStore::Entry{QStringLiteral("a ") + key,
                                 painted,
                                 QStringLiteral("for ") + key,
                                 AppSymbolStore::imageFileName(key),
                                 QStringLiteral("B · gpt-image-2.5-sunburst medium"),
                                 std::nullopt};
}

class AppSymbolRepairsTest : public TestHomeTest
{
protected:
    QString worldFolder(const QString &id = kRepairWorldID) const
    {
        return m_store.root() + QLatin1Char('/') + id;
    }
    QString imagePath(const QString &key) const
    {
        return worldFolder() + QStringLiteral("/apps/") + AppSymbolStore::imageFileName(key);
    }
    void storeWorld(const QMap<QString, QImage> &images, Plan plan = {},
                    const QString &id = kRepairWorldID)
    {
        for (auto it = images.cbegin(); it != images.cend(); ++it)
            plan.apps.insert(it.key(), repairEntry(it.key()));
        m_store.saveAppSymbols(plan, AppSymbolSet(id, images, {}), {});
    }
    void storeSheet(const QString &name, const QImage &sheet, const QString &id = kRepairWorldID)
    {
        QDir().mkpath(worldFolder(id) + QStringLiteral("/sheets"));
        ASSERT_TRUE(sheet.save(worldFolder(id) + QStringLiteral("/sheets/") + name, "PNG"));
    }
    // A world of `count` squares of distinct colours, each also painted larger on one sheet.
    void storeRecutWorld(const QString &id, int count, Plan plan = {})
    {
        QMap<QString, QImage> stored;
        QImage sheet(400, 400, QImage::Format_RGBA8888_Premultiplied);
        sheet.fill(Qt::transparent);
        QPainter painter(&sheet);
        for (int i = 0; i < count; ++i) {
            const QColor colour = QColor::fromHsv(i * 90, 200, 220);
            stored.insert(QStringLiteral("app.%1").arg(i), repairSquare(colour));
            painter.fillRect(QRect(30 + i * 120, 100 + i * 60, 90, 90), colour);
        }
        painter.end();
        storeWorld(stored, plan, id);
        storeSheet(QStringLiteral("apps-1.png"), sheet, id);
    }
    QByteArray fileBytes(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    FakeClock m_clock;
    FakeSleeper m_sleeper{&m_clock};
    AppSymbolStore m_store{AppSymbolStore::defaultRoot(), std::make_shared<SerialWrites>()};
    AppSymbolCoordinator m_coordinator{m_store, m_clock, m_sleeper};
};

TEST_F(AppSymbolRepairsTest, SolidityRewritesOnlyTheObjectsItChangesAndRunsOnce)
{
    const QString solidKey = QStringLiteral("app.solid");
    const QString softKey = QStringLiteral("app.soft");
    storeWorld({{solidKey, repairSquare(Qt::darkCyan)}, {softKey, repairSquare(Qt::darkRed, 180)}});
    const QByteArray solidBytes = fileBytes(imagePath(solidKey));

    EXPECT_EQ(m_coordinator.solidifyStoredObjects(kRepairWorldID), 1);
    EXPECT_EQ(m_store.loadPlan(kRepairWorldID)->solidityVersion, 1);
    EXPECT_EQ(fileBytes(imagePath(solidKey)), solidBytes);
    const std::shared_ptr<const AppSymbolSet> set = m_store.loadSet(kRepairWorldID);
    ASSERT_TRUE(set);
    EXPECT_EQ(qAlpha(set->appSymbols.value(softKey).pixel(32, 32)), 255);
    EXPECT_EQ(m_store.loadPlan(kRepairWorldID)->apps.value(softKey), repairEntry(softKey));

    // Stamped: nothing is read or written again.
    const QByteArray softBytes = fileBytes(imagePath(softKey));
    QFile::remove(imagePath(solidKey));
    EXPECT_EQ(m_coordinator.solidifyStoredObjects(kRepairWorldID), 0);
    EXPECT_EQ(fileBytes(imagePath(softKey)), softBytes);
}

TEST_F(AppSymbolRepairsTest, AnAlreadySolidWorldIsStampedWithoutRewrites)
{
    storeWorld({{QStringLiteral("app.a"), repairSquare(Qt::darkCyan)}});
    const QByteArray before = fileBytes(imagePath(QStringLiteral("app.a")));
    EXPECT_EQ(m_coordinator.solidifyStoredObjects(kRepairWorldID), 0);
    EXPECT_EQ(m_store.loadPlan(kRepairWorldID)->solidityVersion, 1);
    EXPECT_EQ(fileBytes(imagePath(QStringLiteral("app.a"))), before);
}

TEST_F(AppSymbolRepairsTest, WorldsWithoutPlanOrSetAreLeftUnstamped)
{
    EXPECT_EQ(m_coordinator.solidifyStoredObjects(kRepairWorldID), 0);
    EXPECT_EQ(m_coordinator.recoverWeakObjects(kRepairWorldID), AppSymbolCoordinator::Recovery());
    EXPECT_FALSE(m_store.loadPlan(kRepairWorldID));

    m_store.savePlan(Plan(), kRepairWorldID); // a plan without any image: no set
    EXPECT_EQ(m_coordinator.solidifyStoredObjects(kRepairWorldID), 0);
    EXPECT_EQ(m_coordinator.recoverWeakObjects(kRepairWorldID), AppSymbolCoordinator::Recovery());
    EXPECT_FALSE(m_store.loadPlan(kRepairWorldID)->solidityVersion);
    EXPECT_FALSE(m_store.loadPlan(kRepairWorldID)->recoveryVersion);
}

TEST_F(AppSymbolRepairsTest, OnlyAppSheetsAreReadInPlainPathOrder)
{
    storeSheet(QStringLiteral("apps-2.png"), repairSquare(Qt::red, 255, 20, 2));
    storeSheet(QStringLiteral("apps-10.png"), repairSquare(Qt::red, 255, 30, 2));
    storeSheet(QStringLiteral("categories-1.png"), repairSquare(Qt::red, 255, 40, 2));
    QFile broken(worldFolder() + QStringLiteral("/sheets/apps-3.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    const QList<QImage> sheets = m_coordinator.sheetImages(kRepairWorldID);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].width(), 30);
    EXPECT_EQ(sheets[1].width(), 20);
    EXPECT_TRUE(m_coordinator.sheetImages(QString(64, QLatin1Char('f'))).isEmpty());
}

TEST_F(AppSymbolRepairsTest, WeakObjectsAreRestoredFromTheirSheetOrMovedToRepaint)
{
    const QString twinKey = QStringLiteral("app.twin");
    const QString lostKey = QStringLiteral("app.lost");
    const QString solidKey = QStringLiteral("app.solid");
    // See-through copies (no pixel fully opaque) of a cyan and a yellow square; the sheet holds
    // the cyan one solid, so only that one has a twin.
    Plan plan;
    plan.pendingRepaint = QMap<QString, AppSymbolStore::Entry>{
        {lostKey, repairEntry(lostKey, QStringLiteral("older"))}};
    storeWorld({{twinKey, repairSquare(QColor(20, 160, 200), 230)},
                {lostKey, repairSquare(QColor(230, 200, 20), 230)},
                {solidKey, repairSquare(Qt::darkGreen)}},
               plan);
    EXPECT_EQ(AppSymbolCoordinator::weakObjects(m_store.loadSet(kRepairWorldID)->appSymbols).keys(),
              (QStringList{lostKey, twinKey}));
    QImage sheet(256, 256, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(Qt::transparent);
    const QImage solidTwin = repairSquare(QColor(20, 160, 200), 255, 100, 0);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x)
            sheet.setPixelColor(x + 78, y + 78, solidTwin.pixelColor(x, y));
    }
    storeSheet(QStringLiteral("apps-1.png"), sheet);

    const AppSymbolCoordinator::Recovery recovery = m_coordinator.recoverWeakObjects(
        kRepairWorldID);
    EXPECT_EQ(recovery.restored, 1);
    EXPECT_EQ(recovery.moved, 1);
    const std::optional<Plan> stored = m_store.loadPlan(kRepairWorldID);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->recoveryVersion, 1);
    EXPECT_EQ(stored->apps.value(twinKey), repairEntry(twinKey));
    EXPECT_FALSE(stored->apps.contains(lostKey));
    ASSERT_TRUE(stored->pendingRepaint);
    EXPECT_EQ(stored->pendingRepaint->value(lostKey), repairEntry(lostKey));
    EXPECT_TRUE(QFileInfo::exists(imagePath(lostKey)));
    QImage restored(imagePath(twinKey));
    ASSERT_FALSE(restored.isNull());
    EXPECT_GE(ObjectRaster::solidShare(restored), ObjectRaster::solidLine);

    EXPECT_EQ(m_coordinator.recoverWeakObjects(kRepairWorldID), AppSymbolCoordinator::Recovery());
}

TEST_F(AppSymbolRepairsTest, WithoutWeakObjectsRecoveryOnlyStamps)
{
    storeWorld({{QStringLiteral("app.a"), repairSquare(Qt::darkCyan)}});
    EXPECT_EQ(m_coordinator.recoverWeakObjects(kRepairWorldID), AppSymbolCoordinator::Recovery());
    const std::optional<Plan> stored = m_store.loadPlan(kRepairWorldID);
    EXPECT_EQ(stored->recoveryVersion, 1);
    EXPECT_FALSE(stored->pendingRepaint);
    EXPECT_TRUE(stored->apps.contains(QStringLiteral("app.a")));
}

// Every regular file written while it lives fails beyond a few bytes (reads are untouched).
class RepairWriteBlock
{
public:
    RepairWriteBlock()
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = m_saved;
        tiny.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~RepairWriteBlock()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

QImage recutSquare(int green, bool ring = false)
{
    QImage image = repairSquare(QColor(100, green, 100), 255, 64, 8);
    if (ring) {
        for (int y = 16; y < 48; ++y) {
            for (int x = 16; x < 48; ++x)
                image.setPixelColor(x, y, Qt::transparent);
        }
    }
    return image;
}

TEST(AppSymbolRecutMatching, PairsWithinTheDifferenceAndOverlapAreTakenClosestFirst)
{
    using Match = QMap<QString, QImage>;
    const auto keys = [](const Match &match) { return match.keys(); };
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    // 45 apart on one channel: 0.0588; 47 apart: 0.0614.
    EXPECT_EQ(keys(AppSymbolCoordinator::matchObjectsToPieces({{a, recutSquare(100)}},
                                                              {recutSquare(145)})),
              QStringList{a});
    EXPECT_TRUE(
        AppSymbolCoordinator::matchObjectsToPieces({{a, recutSquare(100)}}, {recutSquare(147)})
            .isEmpty());
    // Same colours, but the shared area is under 60 % of the object's or of the piece's own.
    EXPECT_TRUE(AppSymbolCoordinator::matchObjectsToPieces({{a, recutSquare(100)}},
                                                           {recutSquare(100, true)})
                    .isEmpty());
    EXPECT_TRUE(AppSymbolCoordinator::matchObjectsToPieces({{a, recutSquare(100, true)}},
                                                           {recutSquare(100)})
                    .isEmpty());

    // Both want the first piece: the closer gets it, the other takes its next acceptable one.
    const QList<QImage> pieces{recutSquare(110), recutSquare(130)};
    const Match contested = AppSymbolCoordinator::matchObjectsToPieces(
        {{a, recutSquare(100)}, {b, recutSquare(112)}}, {pieces[0]});
    EXPECT_EQ(keys(contested), QStringList{b});
    const Match both = AppSymbolCoordinator::matchObjectsToPieces(
        {{a, recutSquare(100)}, {b, recutSquare(112)}}, pieces);
    EXPECT_EQ(both.value(b), pieces[0]);
    EXPECT_EQ(both.value(a), pieces[1]);
}

TEST(AppSymbolRecutMatching, OnlyObjectsUnchangedSinceTheStartAreReplaced)
{
    const QString kept = QStringLiteral("kept");
    const QString rewritten = QStringLiteral("rewritten");
    const QString gone = QStringLiteral("gone");
    const AppSymbolSet before(
        kRepairWorldID,
        {{kept, recutSquare(10)}, {rewritten, recutSquare(20)}, {gone, recutSquare(30)}}, {});
    const AppSymbolSet after(kRepairWorldID,
                             {{kept, recutSquare(10)}, {rewritten, recutSquare(21)}}, {});
    const QMap<QString, QImage> replacements{
        {kept, recutSquare(90)}, {rewritten, recutSquare(90)}, {gone, recutSquare(90)}};
    EXPECT_EQ(AppSymbolCoordinator::unchangedRecuts(replacements, before, after).keys(),
              QStringList{kept});
}

TEST_F(AppSymbolRepairsTest, ARecutWorldGetsItsSheetPiecesAndIsStampedOnce)
{
    const QStringList keys{QStringLiteral("app.a"), QStringLiteral("app.b"),
                           QStringLiteral("app.c"), QStringLiteral("app.d")};
    const QList<QColor> colours{QColor(200, 40, 40), QColor(40, 200, 40), QColor(40, 40, 200),
                                QColor(230, 230, 30)};
    QMap<QString, QImage> stored;
    for (int i = 0; i < keys.size(); ++i)
        stored.insert(keys[i], repairSquare(colours[i]));
    storeWorld(stored);
    // Three of the four objects are on the sheet, larger and at other places.
    QImage sheet(400, 400, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(Qt::transparent);
    {
        QPainter painter(&sheet);
        for (int i = 0; i < 3; ++i)
            painter.fillRect(QRect(30 + i * 120, 100 + i * 60, 90, 90), colours[i]);
    }
    storeSheet(QStringLiteral("apps-1.png"), sheet);
    const QByteArray unmatched = fileBytes(imagePath(keys[3]));

    EXPECT_EQ(AppSymbolCoordinator::recutWorld(m_store, kRepairWorldID, SymbolIsolator()), 3);
    const std::optional<Plan> plan = m_store.loadPlan(kRepairWorldID);
    EXPECT_EQ(plan->cutoutVersion, 2);
    for (const QString &key : keys)
        EXPECT_EQ(plan->apps.value(key), repairEntry(key));
    EXPECT_EQ(fileBytes(imagePath(keys[3])), unmatched);
    const std::shared_ptr<const AppSymbolSet> set = m_store.loadSet(kRepairWorldID);
    EXPECT_FALSE(imagesHaveSamePixels(set->appSymbols.value(keys[0]), stored.value(keys[0])));

    EXPECT_EQ(AppSymbolCoordinator::recutWorld(m_store, kRepairWorldID, SymbolIsolator()), 0);
}

TEST_F(AppSymbolRepairsTest, ARecutWhoseSaveFailsCountsNothing)
{
    storeWorld({{QStringLiteral("app.a"), repairSquare(QColor(200, 40, 40))}});
    QImage sheet(300, 300, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter(&sheet).fillRect(QRect(100, 100, 90, 90), QColor(200, 40, 40));
    storeSheet(QStringLiteral("apps-1.png"), sheet);
    {
        const RepairWriteBlock blocked;
        EXPECT_EQ(AppSymbolCoordinator::recutWorld(m_store, kRepairWorldID, SymbolIsolator()), 0);
    }
    EXPECT_FALSE(m_store.loadPlan(kRepairWorldID)->cutoutVersion);
    EXPECT_EQ(AppSymbolCoordinator::recutWorld(m_store, kRepairWorldID, SymbolIsolator()), 1);
}

TEST_F(AppSymbolRepairsTest, TheRecutJobVisitsTheShownWorldFirstAndPublishesItsObjects)
{
    const QString firstStored = QString(64, QLatin1Char('0'));
    const QString stamped = QString(64, QLatin1Char('1'));
    storeRecutWorld(firstStored, 1);
    Plan done;
    done.cutoutVersion = 2;
    storeRecutWorld(stamped, 2, done);
    Plan repaired; // through every other pass: showing it changes nothing before the re-cut
    repaired.isolationVersion = 1;
    repaired.solidityVersion = 1;
    repaired.recoveryVersion = 1;
    repaired.motifVersion = 1;
    repaired.failureVersion = 1;
    storeRecutWorld(kRepairWorldID, 3, repaired);
    AppSymbolWorld world;
    world.recipeID = kRepairWorldID;
    world.name = QStringLiteral("W");
    await(m_coordinator.switchWorld(world));
    QList<std::shared_ptr<const AppSymbolSet>> published;
    const QObject listening;
    QObject::connect(&m_coordinator, &AppSymbolCoordinator::symbolsChanged, &listening,
                     [&](std::shared_ptr<const AppSymbolSet> set) { published.append(set); });

    LogCapture log;
    m_coordinator.startRecut();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_coordinator.recutTask().isFinished(); }, 20000));
    QStringList recutLines;
    for (const LogCapture::Line &line : log.lines()) {
        if (line.message.startsWith(QStringLiteral("Re-cut ")))
            recutLines.append(line.message);
    }
    EXPECT_EQ(recutLines,
              (QStringList{
                  QStringLiteral(
                      "Re-cut 3 cached objects from their sheets (sharper, colors as painted)"),
                  QStringLiteral(
                      "Re-cut 1 cached objects from their sheets (sharper, colors as painted)")}));
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(published[0], m_coordinator.symbols());
    EXPECT_EQ(published[0]->appSymbols.value(QStringLiteral("app.0")).width(),
              m_store.loadSet(kRepairWorldID)->appSymbols.value(QStringLiteral("app.0")).width());
    EXPECT_NE(published[0]->appSymbols.value(QStringLiteral("app.0")).size(), QSize(64, 64));
    EXPECT_FALSE(m_store.loadPlan(stamped)->cutoutVersion != 2);
}

} // namespace
} // namespace brivel::test
