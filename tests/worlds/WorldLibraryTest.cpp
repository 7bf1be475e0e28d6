// SPDX-License-Identifier: MIT
#include "worlds/WorldLibrary.h"

#include "foundation/AppNotifications.h"
#include "foundation/NoticePresenting.h"
#include "worlds/WorldLibraryNotices.h"

#include "look/history/ThemeHistory.h"
#include "foundation/SerialWrites.h"

#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"
#include "worlds/WorldTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class WorldLibraryTest : public test::TestHomeTest
{
protected:
    QString worldsRoot() const { return m_home.root() + QStringLiteral("/worlds"); }
    QString artRoot() const { return m_home.root() + QStringLiteral("/art"); }
    QString symbolsRoot() const { return m_home.root() + QStringLiteral("/app-symbols"); }

    WorldLibrary &library()
    {
        if (!m_library)
            m_library = std::make_unique<WorldLibrary>(
                WorldLibraryStore(worldsRoot(), &m_notifications), ArtCache(artRoot()),
                AppSymbolStore(symbolsRoot(), std::make_shared<SerialWrites>()), &m_clock);
        return *m_library;
    }
    void reopen() { m_library.reset(); }
    /// Every record asked for written, and what the writes tell delivered.
    void settle()
    {
        library().waitForWrites();
        QCoreApplication::processEvents();
    }

    /// An art folder and a symbols folder for the world, as the painters leave them.
    void giveArtAndSymbols(const World &world) const
    {
        test::writeFile(artRoot() + u'/' + *world.artID + QStringLiteral("/manifest.json"), "{}");
        test::writeFile(symbolsRoot() + u'/' + world.recipeID + QStringLiteral("/plan.json"), "{}");
    }

    test::FakeClock m_clock{QDateTime(QDate(2026, 3, 1), QTime(9, 0, 0, 250), Qt::UTC)};
    AppNotifications m_notifications;
    std::unique_ptr<WorldLibrary> m_library;
};

ThemeRecipe namedRecipe(const QString &name)
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.name = name;
    return recipe;
}

TEST_F(WorldLibraryTest, SavesInPlaceOrAppendsAndOrdersByUse)
{
    QSignalSpy changes(&library(), &WorldLibrary::worldsChanged);
    World a = test::savedWorld(QStringLiteral("A"), std::nullopt, 5);
    const World b = test::savedWorld(QStringLiteral("B"), std::nullopt, 9);
    World c = test::savedWorld(QStringLiteral("C"), std::nullopt, 5);
    library().saveWorld(a);
    library().saveWorld(b);
    library().saveWorld(c);
    a.name = QStringLiteral("A2");
    library().saveWorld(a);
    library().saveWorld(a); // equal: written, nobody notified
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(library().worlds(), (QList<World>{a, b, c}));
    EXPECT_EQ(library().recentWorlds(10), (QList<World>{b, a, c}));
    EXPECT_EQ(library().recentWorlds(1), (QList<World>{b}));
    c.isFavorite = true;
    library().saveWorld(c);
    EXPECT_EQ(library().favoriteWorlds(), (QList<World>{c}));
    EXPECT_EQ(library().myWorlds(QString()), (QList<World>{c, b, a}));
    EXPECT_EQ(library().summaries().first(), (WorldSummary{QStringLiteral("B"), std::nullopt}));
    EXPECT_EQ(library().summaries().first().toJson(),
              (QJsonObject{{QStringLiteral("name"), QStringLiteral("B")}}));

    reopen();
    EXPECT_EQ(library().worldForID(a.id), a);
}

class NoticesSeen final : public NoticePresenting
{
public:
    void present(const QString &message, const QString &informativeText) override
    {
        notices.append({message, informativeText});
    }
    QList<std::pair<QString, QString>> notices;
};

TEST_F(WorldLibraryTest, TheUserIsToldOfWorldsSetAsideAndOfAWorldThatCannotBeSaved)
{
    test::writeFile(worldsRoot() + QStringLiteral("/X/world.json"), "{\"id\": ");
    NoticesSeen seen;
    WorldLibraryNotices notices(library(), seen);
    const QString keptAs = worldsRoot() + QStringLiteral("/X/world.corrupt.json");
    EXPECT_EQ(library().store().setAsideWorldFiles(), QStringList{keptAs});
    EXPECT_TRUE(seen.notices.isEmpty()) << "told inside the library's own call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.notices.isEmpty(); }));
    ASSERT_EQ(seen.notices.size(), 1);
    EXPECT_EQ(seen.notices[0].first, QStringLiteral("One of your worlds couldn’t be read"));
    EXPECT_TRUE(seen.notices[0].second.contains(keptAs)) << qPrintable(seen.notices[0].second);

    // A disk that refuses the record: told once while writes keep failing, again after one worked.
    const World b = test::savedWorld(QStringLiteral("B"), std::nullopt, 5);
    test::writeFile(worldsRoot() + u'/' + b.id, "a file where the world's folder goes");
    QSignalSpy notSaved(&library(), &WorldLibrary::worldNotSaved);
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    library().saveWorld(b);
    library().saveWorld(b);
    EXPECT_EQ(notSaved.count(), 0) << "the record is written off the interface's thread";
    settle();
    EXPECT_EQ(notSaved.count(), 1);
    QFile::remove(worldsRoot() + u'/' + b.id);
    library().saveWorld(b);
    settle();
    EXPECT_EQ(saved.count(), 1) << "posted only for the write that worked";
    QDir(worldsRoot() + u'/' + b.id).removeRecursively();
    test::writeFile(worldsRoot() + u'/' + b.id, "refused again");
    library().saveWorld(b);
    settle();
    EXPECT_EQ(notSaved.count(), 2);
    EXPECT_EQ(saved.count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.notices.size() >= 3; }));
    ASSERT_EQ(seen.notices.size(), 3);
    EXPECT_EQ(seen.notices[1].first, QStringLiteral("“B” couldn’t be saved to My Worlds"));
    EXPECT_TRUE(library().worldForID(b.id).has_value()) << "the world stays for this run";
}

TEST_F(WorldLibraryTest, MyWorldsSearchesFoldedNamesAndWishesButNeverStarters)
{
    const World cafe = test::savedWorld(QStringLiteral("Café Crème"));
    const World wished = test::savedWorld(QStringLiteral("Dawn"),
                                          QStringLiteral("a quiet CAFE at dawn"));
    World starter = test::savedWorld(QStringLiteral("Cafe Starter"));
    starter.starterSlug = QStringLiteral("cafe");
    for (const World &w : {cafe, wished, starter})
        library().saveWorld(w);
    EXPECT_EQ(library().myWorlds(QStringLiteral("cafe")), (QList<World>{cafe, wished}));
    EXPECT_EQ(library().myWorlds(QStringLiteral("?!")), (QList<World>{cafe, wished}));
    EXPECT_EQ(library().myWorlds(QStringLiteral("volcano")), QList<World>());
    EXPECT_EQ(library().summaries().size(), 3);
}

TEST_F(WorldLibraryTest, RenamesToFortyTrimmedCharacters)
{
    const World world = test::savedWorld(QStringLiteral("Old"));
    library().saveWorld(world);
    library().renameWorld(world.id, QStringLiteral("   \n"));
    library().renameWorld(QStringLiteral("unknown"), QStringLiteral("New"));
    EXPECT_EQ(library().worldForID(world.id)->name, QStringLiteral("Old"));
    library().renameWorld(world.id,
                          QStringLiteral("  ") + QString(44, u'x') + QStringLiteral("é "));
    EXPECT_EQ(library().worldForID(world.id)->name, QString(40, u'x'));
    reopen();
    EXPECT_EQ(library().worldForID(world.id)->name, QString(40, u'x'));
}

TEST_F(WorldLibraryTest, RemovingKeepsTheWorldOnScreenAndSharedArtAndSymbols)
{
    World a = test::savedWorld(QStringLiteral("A"));
    a.artID = QString(64, u'a');
    World twin = a;
    twin.id = QStringLiteral("TWIN");
    twin.name = QStringLiteral("Twin");
    library().saveWorld(a);
    library().saveWorld(twin);
    giveArtAndSymbols(a);

    settle();
    EXPECT_EQ(library().removeWorld(a.id, a.recipeID), WorldRemoval::OnScreen);
    EXPECT_TRUE(QFileInfo::exists(worldsRoot() + u'/' + a.id + QStringLiteral("/world.json")));
    EXPECT_EQ(library().removeWorld(QStringLiteral("nope"), std::nullopt), WorldRemoval::NotFound);

    // A record still being written as the world goes would bring its folder back.
    library().saveWorld(a);
    EXPECT_EQ(library().removeWorld(a.id, std::nullopt), WorldRemoval::Removed);
    settle();
    EXPECT_FALSE(QFileInfo::exists(worldsRoot() + u'/' + a.id));
    EXPECT_TRUE(QFileInfo::exists(artRoot() + u'/' + *a.artID));
    EXPECT_TRUE(QFileInfo::exists(symbolsRoot() + u'/' + a.recipeID));

    EXPECT_EQ(library().removeWorld(twin.id, QString(64, u'f')), WorldRemoval::Removed);
    EXPECT_FALSE(QFileInfo::exists(artRoot() + u'/' + *a.artID));
    EXPECT_FALSE(QFileInfo::exists(symbolsRoot() + u'/' + a.recipeID));
    EXPECT_TRUE(library().worlds().isEmpty());
}

TEST_F(WorldLibraryTest, MigratesTheHistoryOnceMatchingWorldsByRecipe)
{
    const QDateTime t0(QDate(2025, 5, 1), QTime(8, 0), Qt::UTC);
    ThemeHistory history = ThemeHistory::starting(ThemeRecipe::defaultRecipe(), t0);
    history.push(namedRecipe(QStringLiteral("A")), QStringLiteral("wish a"), t0.addSecs(60));
    history.entries.last().artID = QString(64, u'1');
    history.push(namedRecipe(QStringLiteral("B")), std::nullopt, t0.addSecs(120));
    history.push(namedRecipe(QStringLiteral("A")), QStringLiteral("wish a again"), t0.addSecs(180));
    history.push(ThemeRecipe::defaultRecipe(), std::nullopt, t0.addSecs(240));

    test::LogCapture log;
    library().migrateHistory(history);
    ASSERT_EQ(library().worlds().size(), 2);
    const World a = *library().worldForRecipeID(
        World::computeRecipeID(namedRecipe(QStringLiteral("A"))));
    EXPECT_EQ(a.lastUsedAt, t0.addSecs(180));
    EXPECT_EQ(a.createdAt, t0.addSecs(60));
    EXPECT_EQ(a.wish, QStringLiteral("wish a"));
    EXPECT_EQ(a.artID, QString(64, u'1')); // the later entry has none
    EXPECT_EQ(a.id.size(), 36);
    EXPECT_EQ(a.id, a.id.toUpper());
    EXPECT_TRUE(log.contains(QStringLiteral("My Worlds has 2 worlds after migrating theme history"),
                             QStringLiteral("Snapshots")));
    EXPECT_TRUE(log.contains(QStringLiteral("Saved \u201CA\u201D to My Worlds")));
    EXPECT_TRUE(test::readFile(worldsRoot() + QStringLiteral("/library.json"))
                    .contains("\"migratedHistory\": true"));

    history.push(namedRecipe(QStringLiteral("C")), std::nullopt, t0.addSecs(300));
    library().migrateHistory(history);
    reopen();
    library().migrateHistory(history);
    EXPECT_EQ(library().worlds().size(), 2);
}

// A refinement is a new world with its parent's name: My Worlds tells them apart by a number.
TEST_F(WorldLibraryTest, ANewWorldWithATakenNameIsNumbered)
{
    const auto refined = [](const QString &name, const QString &mood) {
        ThemeRecipe recipe = namedRecipe(name);
        recipe.mood = mood;
        return recipe;
    };
    const QString longName(40, u'L');
    library().record(refined(QStringLiteral("Misty Garden"), QStringLiteral("dusk")), std::nullopt,
                     std::nullopt);
    library().record(refined(QStringLiteral("Misty Garden"), QStringLiteral("night")), std::nullopt,
                     std::nullopt);
    library().record(refined(QStringLiteral("Misty Garden"), QStringLiteral("dawn")), std::nullopt,
                     std::nullopt);
    library().record(refined(QStringLiteral("Misty Garden"), QStringLiteral("night")), std::nullopt,
                     std::nullopt);
    library().record(refined(longName, QStringLiteral("a")), std::nullopt, std::nullopt);
    library().record(refined(longName, QStringLiteral("b")), std::nullopt, std::nullopt);
    QStringList names;
    for (const World &world : library().worlds())
        names.append(world.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Misty Garden"), QStringLiteral("Misty Garden 2"),
                                  QStringLiteral("Misty Garden 3"), longName,
                                  QString(38, u'L') + QStringLiteral(" 2")}));
}

TEST_F(WorldLibraryTest, RecordsTheShownWorldStampedNow)
{
    library().record(namedRecipe(QStringLiteral("A")), QStringLiteral("a wish"), std::nullopt);
    ASSERT_EQ(library().worlds().size(), 1);
    EXPECT_EQ(library().worlds().first().lastUsedAt,
              QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
    m_clock.advance(std::chrono::minutes(5));
    library().record(namedRecipe(QStringLiteral("A")), std::nullopt, QString(64, u'2'));
    ASSERT_EQ(library().worlds().size(), 1);
    EXPECT_EQ(library().worlds().first().wish, QStringLiteral("a wish"));
    EXPECT_EQ(library().worlds().first().artID, QString(64, u'2'));
    EXPECT_EQ(library().worlds().first().lastUsedAt,
              QDateTime(QDate(2026, 3, 1), QTime(9, 5), Qt::UTC));
}

TEST_F(WorldLibraryTest, StorageCountsSharedArtOnce)
{
    World a = test::savedWorld(QStringLiteral("A"));
    a.artID = QString(64, u'a');
    for (int i = 0; i < 3; ++i) {
        a.id = QStringLiteral("W%1").arg(i);
        library().saveWorld(a);
    }
    settle();
    test::writeFile(artRoot() + u'/' + *a.artID + QStringLiteral("/wallpaper.jpg"),
                    QByteArray(200000, 'x'));
    const qint64 worlds = WorldLibraryStore::folderSize(worldsRoot());
    const qint64 art = WorldLibraryStore::folderSize(artRoot());
    EXPECT_GE(art, 200000);
    EXPECT_EQ(library().storageBytes(), worlds + art);
}

} // namespace
} // namespace brivel
