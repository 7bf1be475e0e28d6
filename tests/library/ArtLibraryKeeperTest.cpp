// SPDX-License-Identifier: MIT
#include "library/ArtLibraryKeeper.h"

#include "foundation/AppNotifications.h"
#include "support/Await.h"
#include "support/FakeSleeper.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace brivel;
using namespace brivel::test;
using namespace std::chrono_literals;

namespace {

LibraryItem keeperTestItem(const QString &id, double created = 1)
{
    LibraryItem item;
    item.id = id;
    item.kind = LibraryItemKind::Badge;
    item.world = QStringLiteral("w");
    item.createdAt = LibraryItem::fromReferenceSeconds(created);
    item.fileName = id + QStringLiteral(".png");
    return item;
}

class ArtLibraryKeeperTest : public TestHomeTest
{
protected:
    QString base() const { return m_home.root(); }
    ArtLibraryStore store() const
    {
        return ArtLibraryStore(base() + QStringLiteral("/library"), m_writes,
                               [this](const QString &path) { m_trashed.append(path); });
    }
    ArtLibraryImporter importer() const
    {
        return ArtLibraryImporter(
            store(), {base() + QStringLiteral("/art"), base() + QStringLiteral("/s"),
                      base() + QStringLiteral("/sc"), base() + QStringLiteral("/wf"),
                      base() + QStringLiteral("/badges"), base() + QStringLiteral("/worlds")});
    }
    void seed(const QList<LibraryItem> &items) const
    {
        store().save(ArtLibraryStore::Index{items, {}});
    }

    std::shared_ptr<SerialWrites> m_writes = std::make_shared<SerialWrites>();
    mutable QStringList m_trashed;
    FakeSleeper m_sleeper;
};

} // namespace

TEST_F(ArtLibraryKeeperTest, ABurstOfNoticesLeadsToOneImportAfterTheLast)
{
    m_sleeper.setHolding(true);
    AppNotifications notifications;
    ArtLibraryKeeper keeper(store(), importer(), m_sleeper);
    keeper.start(notifications);
    m_sleeper.advance(0ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(store().indexPath()); }, 5000));
    QSignalSpy changes(&keeper, &ArtLibraryKeeper::itemsChanged);

    writeFile(base() + QStringLiteral("/badges/r1.png"), "badge");
    notifications.postArtSaved();
    m_sleeper.advance(500ms);
    notifications.postArtSaved();
    m_sleeper.advance(500ms);
    notifications.postArtSaved();
    m_sleeper.advance(1499ms);
    QTest::qWait(50); // room for an import, which must not start yet
    EXPECT_TRUE(keeper.items().isEmpty());
    EXPECT_EQ(m_sleeper.pendingCount(), 1);

    m_sleeper.advance(1ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.isEmpty(); }, 5000));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(keeper.items().size(), 1);
    // The size follows once the files are measured off the main thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return keeper.size() == 5; }, 5000));
}

TEST_F(ArtLibraryKeeperTest, AnImportLogsAndNotifiesOnlyWhatIsNew)
{
    LogCapture log;
    ArtLibraryKeeper keeper(store(), importer(), m_sleeper);
    QSignalSpy changes(&keeper, &ArtLibraryKeeper::itemsChanged);
    QList<QList<LibraryItem>> uploads;
    keeper.setBackup([&uploads](QList<LibraryItem> items) -> QCoro::Task<> {
        uploads.append(items);
        co_return;
    });
    writeFile(base() + QStringLiteral("/badges/r1.png"), "one");
    writeFile(base() + QStringLiteral("/badges/r2.png"), "two");
    await(keeper.importNewPieces(true));
    EXPECT_TRUE(log.contains(QStringLiteral("Library: kept 2 new pieces of art"),
                             QStringLiteral("Snapshots")));
    EXPECT_EQ(changes.size(), 1);
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0], keeper.items());

    log.clear();
    await(keeper.importNewPieces(true));
    EXPECT_FALSE(log.contains(QStringLiteral("new pieces of art")));
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(ArtLibraryKeeperTest, DeletingTrashesEveryGivenItemAndCountsThem)
{
    LogCapture log;
    seed({keeperTestItem(QStringLiteral("a")), keeperTestItem(QStringLiteral("b"))});
    ArtLibraryKeeper keeper(store(), importer(), m_sleeper);
    keeper.deleteItems(
        {keeperTestItem(QStringLiteral("a")), keeperTestItem(QStringLiteral("gone"))});
    EXPECT_TRUE(log.contains(QStringLiteral("Library: the user deleted 2 items")));
    ASSERT_EQ(keeper.items().size(), 1);
    EXPECT_EQ(keeper.items()[0].id, QStringLiteral("b"));
    EXPECT_EQ(store().load().items, keeper.items());
    EXPECT_EQ(m_trashed.size(), 2);
}

TEST_F(ArtLibraryKeeperTest, FavouritesAreWrittenOnlyForAKnownId)
{
    seed({keeperTestItem(QStringLiteral("a"))});
    ArtLibraryKeeper keeper(store(), importer(), m_sleeper);
    QSignalSpy changes(&keeper, &ArtLibraryKeeper::itemsChanged);
    keeper.setFavorite(keeperTestItem(QStringLiteral("gone")), true);
    EXPECT_TRUE(changes.isEmpty());
    keeper.setFavorite(keeperTestItem(QStringLiteral("a")), true);
    EXPECT_TRUE(keeper.items()[0].isFavorite);
    EXPECT_TRUE(store().load().items[0].isFavorite);
}

TEST_F(ArtLibraryKeeperTest, RestoredItemsFillWhatIsEmptyAndAppendNewOnes)
{
    LibraryItem own = keeperTestItem(QStringLiteral("a"));
    own.world.clear();
    own.wish = QString();
    LibraryItem named = keeperTestItem(QStringLiteral("b"));
    named.worldName = QStringLiteral("Mine");
    seed({own, named});
    ArtLibraryKeeper keeper(store(), importer(), m_sleeper);

    LibraryItem restoredOwn = keeperTestItem(QStringLiteral("a"));
    restoredOwn.world = QStringLiteral("r");
    restoredOwn.worldName = QStringLiteral("Tide");
    restoredOwn.wish = QStringLiteral("sea");
    restoredOwn.isFavorite = true;
    LibraryItem restoredNamed = keeperTestItem(QStringLiteral("b"));
    restoredNamed.worldName = QStringLiteral("Theirs");
    keeper.mergeRestored({keeperTestItem(QStringLiteral("new2")), restoredOwn, restoredNamed,
                          keeperTestItem(QStringLiteral("new1")),
                          keeperTestItem(QStringLiteral("new2"))});

    const QList<LibraryItem> &items = keeper.items();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].world, QStringLiteral("r"));
    EXPECT_EQ(items[0].worldName, QStringLiteral("Tide"));
    EXPECT_EQ(items[0].wish, QStringLiteral("sea"));
    EXPECT_FALSE(items[0].isFavorite);
    EXPECT_EQ(items[1].worldName, QStringLiteral("Mine"));
    EXPECT_EQ(items[2].id, QStringLiteral("new2"));
    EXPECT_EQ(items[3].id, QStringLiteral("new1"));
    EXPECT_EQ(store().load().items, items);
}

TEST_F(ArtLibraryKeeperTest, VersionsAreNewestFirstAndStable)
{
    seed({keeperTestItem(QStringLiteral("a"), 1), keeperTestItem(QStringLiteral("b"), 5),
          keeperTestItem(QStringLiteral("c"), 1)});
    ArtLibraryKeeper keeper(store(), importer(), m_sleeper);
    QStringList ids;
    for (const LibraryItem &item : keeper.versions(QStringLiteral("badge|w|")))
        ids.append(item.id);
    EXPECT_EQ(ids, (QStringList{"b", "a", "c"}));
    EXPECT_TRUE(keeper.versions(QStringLiteral("badge|x|")).isEmpty());
}
