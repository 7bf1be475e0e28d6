// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolCoordinator.h"

#include "art/pixels/ObjectRaster.h"
#include "foundation/SerialWrites.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

AppSymbolStore::Entry repairEntry(const QString &key, const QString &painted = QStringLiteral("painted"))
{
    return AppSymbolStore::Entry{QStringLiteral("a ") + key, painted, QStringLiteral("for ") + key,
                                 AppSymbolStore::imageFileName(key),
                                 QStringLiteral("B · gpt-image-2.5-sunburst medium"), std::nullopt};
}

class AppSymbolRepairsTest : public TestHomeTest
{
protected:
    QString worldFolder() const { return m_store.root() + QLatin1Char('/') + kRepairWorldID; }
    QString imagePath(const QString &key) const
    {
        return worldFolder() + QStringLiteral("/apps/") + AppSymbolStore::imageFileName(key);
    }
    void storeWorld(const QMap<QString, QImage> &images, Plan plan = {})
    {
        for (auto it = images.cbegin(); it != images.cend(); ++it)
            plan.apps.insert(it.key(), repairEntry(it.key()));
        m_store.saveAppSymbols(plan, AppSymbolSet(kRepairWorldID, images, {}), {});
    }
    void storeSheet(const QString &name, const QImage &sheet)
    {
        QDir().mkpath(worldFolder() + QStringLiteral("/sheets"));
        ASSERT_TRUE(sheet.save(worldFolder() + QStringLiteral("/sheets/") + name, "PNG"));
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

    const AppSymbolCoordinator::Recovery recovery = m_coordinator.recoverWeakObjects(kRepairWorldID);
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

} // namespace
} // namespace brivel::test
