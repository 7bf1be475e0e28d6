// SPDX-License-Identifier: MIT
#include "worlds/WorldLibraryStore.h"

#include "foundation/AppNotifications.h"
#include "foundation/Error.h"

#include "support/HangGuard.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace brivel {
namespace {

World storedWorld(const QString &id)
{
    World world;
    world.id = id;
    world.recipe = ThemeRecipe::defaultRecipe();
    world.recipeID = World::computeRecipeID(world.recipe);
    world.name = QStringLiteral("Harbor");
    world.createdAt = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC);
    world.lastUsedAt = world.createdAt.addDays(1);
    return world;
}

class WorldLibraryStoreTest : public test::TestHomeTest
{
protected:
    QString root() const { return m_home.root() + QStringLiteral("/worlds"); }
    QString worldFile(const QString &id) const
    {
        return root() + u'/' + id + QStringLiteral("/world.json");
    }
    void writeJson(const QString &id, const QJsonObject &json) const
    {
        test::writeFile(worldFile(id), QJsonDocument(json).toJson());
    }

    AppNotifications m_notifications;
    WorldLibraryStore m_store{root(), &m_notifications};
};

TEST_F(WorldLibraryStoreTest, WritesPrettySortedJsonAndReadsItBack)
{
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    const World world = storedWorld(QStringLiteral("A"));
    m_store.writeWorld(world);
    EXPECT_EQ(saved.count(), 1);

    const QByteArray bytes = test::readFile(worldFile(QStringLiteral("A")));
    EXPECT_TRUE(bytes.contains("\n    \"createdAt\": \"2025-01-02T03:04:05Z\",\n"));
    EXPECT_LT(bytes.indexOf("\"createdAt\""), bytes.indexOf("\"flags\""));
    for (const char *absent : {"\"wish\"", "\"artID\"", "\"starterSlug\""})
        EXPECT_FALSE(bytes.contains(absent)) << absent;
    EXPECT_EQ(m_store.loadWorlds(), QList<World>{world});

    World full = world;
    full.wish = QStringLiteral("a harbor at dusk");
    full.artID = QString(64, u'a');
    full.starterSlug = QStringLiteral("harbor");
    full.flags.containsPersonalLikeness = true;
    m_store.writeWorld(full);
    EXPECT_EQ(m_store.loadWorlds(), QList<World>{full});
}

TEST_F(WorldLibraryStoreTest, AFailedWriteThrowsAndPostsNothing)
{
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    test::writeFile(root() + QStringLiteral("/B"), "a file where the folder should be");
    EXPECT_THROW(m_store.writeWorld(storedWorld(QStringLiteral("B"))), Error);
    World infinite = storedWorld(QStringLiteral("C"));
    infinite.recipe.wallpaper.angle = std::numeric_limits<double>::infinity();
    EXPECT_THROW(m_store.writeWorld(infinite), Error);
    EXPECT_EQ(saved.count(), 0);
}

TEST_F(WorldLibraryStoreTest, LoadsOnlyWorldFoldersAndLogsNothingForOtherEntries)
{
    m_store.writeWorld(storedWorld(QStringLiteral("A")));
    m_store.writeState({1, true});
    test::writeFile(root() + QStringLiteral("/.DS_Store"), "junk");
    QDir().mkpath(root() + QStringLiteral("/empty"));
    test::LogCapture log;
    EXPECT_EQ(m_store.loadWorlds().size(), 1);
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_TRUE(WorldLibraryStore(m_home.root() + QStringLiteral("/none")).loadWorlds().isEmpty());
}

TEST_F(WorldLibraryStoreTest, SetsAsideWhatCannotBeUsedOnceAndKeepsOlderSetAsideFiles)
{
    const QJsonObject good = storedWorld(QStringLiteral("X")).toJson();
    struct Case
    {
        const char *name;
        std::function<void(QJsonObject &)> change;
        QString reason; // part of the logged reason
    };
    const Case cases[] = {
        {"version 2", [](QJsonObject &o) { o[QStringLiteral("version")] = 2; },
         QStringLiteral("(version 2 is not supported)")},
        {"no flags", [](QJsonObject &o) { o.remove(QStringLiteral("flags")); },
         QStringLiteral("flags")},
        {"half flags",
         [](QJsonObject &o) {
             o[QStringLiteral("flags")] = QJsonObject{
                 {QStringLiteral("containsBrandAssets"), false}};
         },
         QStringLiteral("containsPersonalLikeness")},
        {"date as a number", [](QJsonObject &o) { o[QStringLiteral("createdAt")] = 12345; },
         QStringLiteral("createdAt")},
        {"no lastUsedAt", [](QJsonObject &o) { o.remove(QStringLiteral("lastUsedAt")); },
         QStringLiteral("lastUsedAt")},
        {"id ..", [](QJsonObject &o) { o[QStringLiteral("id")] = QStringLiteral(".."); },
         QStringLiteral("id")},
        {"empty id", [](QJsonObject &o) { o[QStringLiteral("id")] = QString(); },
         QStringLiteral("id")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root()).removeRecursively();
        QJsonObject json = good;
        c.change(json);
        writeJson(QStringLiteral("X"), json);
        test::writeFile(root() + QStringLiteral("/X/world.corrupt.json"), "older");
        test::writeFile(root() + QStringLiteral("/X/thumbnail.png"), "png");
        {
            test::LogCapture log;
            EXPECT_TRUE(m_store.loadWorlds().isEmpty());
            EXPECT_TRUE(log.contains(QStringLiteral("A saved world is unreadable ("),
                                     QStringLiteral("Snapshots")));
            EXPECT_TRUE(log.contains(c.reason));
        }
        EXPECT_EQ(test::readFile(root() + QStringLiteral("/X/world.corrupt.json")), "older");
        EXPECT_TRUE(QFileInfo::exists(root() + QStringLiteral("/X/world.corrupt-2.json")));
        EXPECT_TRUE(QFileInfo::exists(root() + QStringLiteral("/X/thumbnail.png")));
        test::LogCapture quiet;
        EXPECT_TRUE(m_store.loadWorlds().isEmpty());
        EXPECT_TRUE(quiet.lines().isEmpty());
    }
    // Unknown keys and null optional keys read normally.
    QJsonObject extra = good;
    extra[QStringLiteral("later")] = true;
    extra[QStringLiteral("wish")] = QJsonValue::Null;
    writeJson(QStringLiteral("X"), extra);
    EXPECT_EQ(m_store.loadWorlds().size(), 1);
}

TEST_F(WorldLibraryStoreTest, ASavedWorldThatCannotBeReadIsLoggedAndLeftInPlace)
{
    // Regression (issue 76): such a world vanished from My Worlds without a word in the log.
    const struct
    {
        const char *name;
        std::function<void(const QString &path)> place;
    } cases[] = {
        {"fifo",
         [](const QString &p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
        {"tooLarge",
         [](const QString &p) {
             QFile file(p);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             ASSERT_TRUE(file.resize(16LL * 1024 * 1024 + 1));
         }},
        {"aFolder", [](const QString &p) { QDir().mkpath(p); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root()).removeRecursively();
        QDir().mkpath(root() + QStringLiteral("/X"));
        const QString file = worldFile(QStringLiteral("X"));
        c.place(file);
        test::LogCapture log;
        const auto worlds = test::withoutHanging(file, [this] { return m_store.loadWorlds(); });
        ASSERT_TRUE(worlds.has_value()) << "the load blocked";
        EXPECT_TRUE(worlds->isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("A saved world could not be read ("),
                                 QStringLiteral("Snapshots")));
        EXPECT_TRUE(QFileInfo::exists(file));
    }
}

TEST_F(WorldLibraryStoreTest, ASaveNeverWritesThroughALink)
{
    // Regression (issue 76): a world.json or world folder linked out of the store had the save
    // overwrite what it pointed at.
    const QString outside = m_home.root() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    test::writeFile(outside + QStringLiteral("/world.json"), "private");

    QDir().mkpath(root() + QStringLiteral("/A"));
    ASSERT_TRUE(
        QFile::link(outside + QStringLiteral("/world.json"), worldFile(QStringLiteral("A"))));
    m_store.writeWorld(storedWorld(QStringLiteral("A")));
    EXPECT_FALSE(QFileInfo(worldFile(QStringLiteral("A"))).isSymLink());
    EXPECT_EQ(m_store.loadWorlds(), QList<World>{storedWorld(QStringLiteral("A"))});

    ASSERT_TRUE(QFile::link(outside, root() + QStringLiteral("/B")));
    EXPECT_THROW(m_store.writeWorld(storedWorld(QStringLiteral("B"))), Error);
    EXPECT_EQ(test::readFile(outside + QStringLiteral("/world.json")), "private");
}

TEST_F(WorldLibraryStoreTest, AnUnsafeIdNeverNamesAFolder)
{
    m_store.writeWorld(storedWorld(QStringLiteral("A")));
    for (const QString &id :
         {QString(), QStringLiteral(".."), QStringLiteral("."), QStringLiteral("a/b")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_THROW(m_store.deleteWorld(id), Error);
        EXPECT_THROW(m_store.writeWorld(storedWorld(id)), Error);
    }
    EXPECT_TRUE(QFileInfo::exists(worldFile(QStringLiteral("A"))));
}

TEST_F(WorldLibraryStoreTest, DeletesAFolderAndOnlyTheLinkOfALinkedOne)
{
    m_store.writeWorld(storedWorld(QStringLiteral("A")));
    m_store.deleteWorld(QStringLiteral("A"));
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/A")));
    m_store.deleteWorld(QStringLiteral("never"));

    const QString elsewhere = m_home.root() + QStringLiteral("/elsewhere");
    test::writeFile(elsewhere + QStringLiteral("/keep.txt"), "keep");
    ASSERT_TRUE(QFile::link(elsewhere, root() + QStringLiteral("/L")));
    m_store.deleteWorld(QStringLiteral("L"));
    EXPECT_FALSE(QFileInfo(root() + QStringLiteral("/L")).isSymLink());
    EXPECT_EQ(test::readFile(elsewhere + QStringLiteral("/keep.txt")), "keep");
}

TEST_F(WorldLibraryStoreTest, AnIncompleteLibraryStateDefaultsAndIsSetAsideBeforeItIsReplaced)
{
    EXPECT_EQ(m_store.loadState(), (WorldLibraryStore::State{1, false}));
    const QByteArray incomplete = R"({"version": 1})";
    test::writeFile(root() + QStringLiteral("/library.json"), incomplete);
    test::LogCapture log;
    EXPECT_EQ(m_store.loadState(), (WorldLibraryStore::State{1, false}));
    EXPECT_TRUE(log.contains(QStringLiteral("My Worlds' state is unreadable"),
                             QStringLiteral("Snapshots")));
    EXPECT_EQ(test::readFile(root() + QStringLiteral("/library.corrupt.json")), incomplete);
    m_store.writeState({3, true});
    EXPECT_EQ(m_store.loadState(), (WorldLibraryStore::State{3, true}));
    EXPECT_TRUE(test::readFile(root() + QStringLiteral("/library.json"))
                    .contains("\n    \"migratedHistory\": true,\n"));
}

TEST_F(WorldLibraryStoreTest, FolderSizeCountsRegularFilesWithoutFollowingLinks)
{
    EXPECT_EQ(WorldLibraryStore::folderSize(m_home.root() + QStringLiteral("/missing")), 0);
    test::writeFile(root() + QStringLiteral("/A/a.bin"), QByteArray(10000, 'x'));
    const qint64 one = WorldLibraryStore::folderSize(root());
    EXPECT_GE(one, 10000);
    const QString elsewhere = m_home.root() + QStringLiteral("/big");
    test::writeFile(elsewhere + QStringLiteral("/b.bin"), QByteArray(100000, 'x'));
    ASSERT_TRUE(QFile::link(elsewhere, root() + QStringLiteral("/A/linked")));
    ASSERT_TRUE(
        QFile::link(elsewhere + QStringLiteral("/b.bin"), root() + QStringLiteral("/A/file")));
    EXPECT_EQ(WorldLibraryStore::folderSize(root()), one);
}

} // namespace
} // namespace brivel
