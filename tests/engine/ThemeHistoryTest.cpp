// SPDX-License-Identifier: MIT
#include "look/history/ThemeHistory.h"
#include "look/history/ThemeHistoryStore.h"

#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <unistd.h>

namespace brivel {
namespace {

using test::readFile;
using test::writeFile;

const QDateTime historyStart(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);

ThemeRecipe worldNamed(const QString &name)
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.name = name;
    return recipe;
}

// A history whose entry i is the world "W<i>" (entry 0 the default recipe), current at the end.
ThemeHistory historyOf(int count)
{
    ThemeHistory history = ThemeHistory::starting(ThemeRecipe::defaultRecipe(), historyStart);
    for (int i = 1; i < count; ++i)
        history.push(worldNamed(QStringLiteral("W%1").arg(i)), QStringLiteral("wish %1").arg(i),
                     historyStart.addSecs(i));
    return history;
}

QStringList worldNames(const ThemeHistory &history)
{
    QStringList names;
    for (const ThemeHistoryEntry &entry : history.entries)
        names.append(entry.recipe.name);
    return names;
}

TEST(ThemeHistoryOperations, PushDropsTheRedoBranchAndBecomesCurrent)
{
    ThemeHistory history = historyOf(4);
    ASSERT_EQ(history.stepBack(), worldNamed("W2"));
    ASSERT_EQ(history.stepBack(), worldNamed("W1"));

    history.push(worldNamed("N"), std::nullopt, historyStart.addDays(1));

    const QString first = ThemeRecipe::defaultRecipe().name;
    EXPECT_EQ(worldNames(history), QStringList({first, "W1", "N"}));
    EXPECT_EQ(history.currentIndex, 2);
    EXPECT_FALSE(history.currentEntry().wish);
    EXPECT_FALSE(history.currentEntry().artID);
    EXPECT_EQ(history.currentEntry().createdAt, historyStart.addDays(1));
}

TEST(ThemeHistoryOperations, TheTwoHundredAndFirstWorldDropsTheOldestAfterTheFirst)
{
    ThemeHistory history = historyOf(ThemeHistory::maximumEntries);
    const ThemeHistoryEntry first = history.entries.constFirst();
    ASSERT_EQ(history.entries.size(), 200);

    history.push(worldNamed("W200"), QStringLiteral("one more"), historyStart.addDays(1));

    EXPECT_EQ(history.entries.size(), 200);
    EXPECT_EQ(history.entries.constFirst(), first);
    EXPECT_EQ(history.entries.at(1).recipe.name, "W2"); // W1 is gone
    EXPECT_EQ(history.entries.constLast().recipe.name, "W200");
    EXPECT_EQ(history.currentIndex, 199);
}

TEST(ThemeHistoryOperations, StepsStopAtBothEndsWithoutMoving)
{
    ThemeHistory history = historyOf(2);
    EXPECT_EQ(history.stepForward(), std::nullopt);
    EXPECT_EQ(history.currentIndex, 1);
    EXPECT_EQ(history.stepBack(), ThemeRecipe::defaultRecipe());
    EXPECT_EQ(history.stepBack(), std::nullopt);
    EXPECT_EQ(history.currentIndex, 0);
    EXPECT_EQ(history.stepForward(), worldNamed("W1"));
    EXPECT_EQ(history.currentIndex, 1);
}

TEST(ThemeHistoryOperations, ResetPushesTheFirstWorldUnlessItIsShown)
{
    ThemeHistory history = historyOf(3);
    history.entries.first().artID = QStringLiteral("first-art");
    history.stepBack();

    EXPECT_TRUE(history.resetToFirst(QStringLiteral("start over"), historyStart.addDays(2)));
    EXPECT_EQ(history.entries.size(), 3); // W2 was the redo branch
    EXPECT_EQ(history.currentIndex, 2);
    const ThemeHistoryEntry &reset = history.currentEntry();
    EXPECT_EQ(reset.recipe, ThemeRecipe::defaultRecipe());
    EXPECT_EQ(reset.wish, QStringLiteral("start over"));
    EXPECT_EQ(reset.createdAt, historyStart.addDays(2));
    EXPECT_FALSE(reset.artID);

    const ThemeHistory before = history;
    EXPECT_FALSE(history.resetToFirst(QStringLiteral("again"), historyStart.addDays(3)));
    EXPECT_EQ(history, before);
}

TEST(ThemeHistoryOperations, ReplacingTheDockKeepsEverythingElseOfTheEntry)
{
    ThemeHistory history = historyOf(3);
    history.stepBack();
    history.currentEntry().artID = QStringLiteral("art-1");
    ThemeHistoryEntry expected = history.currentEntry();
    ThemeDock dock;
    dock.shelf = DockShelf::Wood;
    expected.recipe.dock = dock;

    history.replaceCurrentDock(dock);

    EXPECT_EQ(history.currentEntry(), expected);
    EXPECT_EQ(history.currentIndex, 1);
    EXPECT_EQ(history.entries.size(), 3);
    EXPECT_EQ(history.entries.at(2).recipe.dock, historyOf(3).entries.at(2).recipe.dock);
}

class ThemeHistoryStoreTest : public test::TestHomeTest
{
protected:
    QString themes() const { return m_home.dataHome() + "/Brivel/themes"; }
    QString filePath() const { return themes() + "/history.json"; }
    QString corruptPath() const { return themes() + "/history.corrupt.json"; }

    ThemeHistory load() const
    {
        return ThemeHistoryStore(filePath()).load(worldNamed("Default"), historyStart);
    }

    QStringList snapshotLines() const
    {
        QStringList lines;
        for (const test::LogCapture::Line &line : m_log.lines()) {
            if (line.category.endsWith("Snapshots"))
                lines.append(line.message);
        }
        return lines;
    }

    test::LogCapture m_log;
};

TEST_F(ThemeHistoryStoreTest, DefaultFileIsInTheThemesFolderOfTheSupportFolder)
{
    EXPECT_EQ(ThemeHistoryStore().filePath(), filePath());
}

TEST_F(ThemeHistoryStoreTest, NoFileStartsFreshSilentlyAndWritesNothing)
{
    const ThemeHistory history = load();

    EXPECT_EQ(history, ThemeHistory::starting(worldNamed("Default"), historyStart));
    EXPECT_EQ(history.entries.size(), 1);
    EXPECT_EQ(history.currentIndex, 0);
    EXPECT_FALSE(history.currentEntry().wish);
    EXPECT_TRUE(snapshotLines().isEmpty()) << snapshotLines().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(themes()));
}

TEST_F(ThemeHistoryStoreTest, SavesPrettySortedJsonWithWholeSecondUtcDatesAndNoAbsentKeys)
{
    ThemeHistory history = historyOf(2);
    history.entries[1].artID = QStringLiteral("abc");
    // Stored to the second, whatever the zone and milliseconds of the moment pushed.
    history.entries[1].createdAt = QDateTime(QDate(2026, 1, 2), QTime(4, 4, 5, 678),
                                             Qt::OffsetFromUTC, 3600);
    ASSERT_TRUE(ThemeHistoryStore(filePath()).save(history));

    const QByteArray bytes = readFile(filePath());
    EXPECT_TRUE(bytes.startsWith("{\n    \"currentIndex\": 1,\n    \"entries\": [\n"));
    const QJsonObject top = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(top.keys(), QStringList({"currentIndex", "entries", "version"}));
    EXPECT_EQ(top.value("version"), QJsonValue(1));
    const QJsonArray entries = top.value("entries").toArray();
    EXPECT_EQ(entries.at(0).toObject().keys(), QStringList({"createdAt", "recipe"}));
    EXPECT_EQ(entries.at(0).toObject().value("createdAt"), QJsonValue("2026-01-02T03:04:05Z"));
    const QJsonObject second = entries.at(1).toObject();
    EXPECT_EQ(second.keys(), QStringList({"artID", "createdAt", "recipe", "wish"}));
    EXPECT_EQ(second.value("createdAt"), QJsonValue("2026-01-02T03:04:05Z"));
    EXPECT_EQ(second.value("recipe").toObject(), worldNamed("W1").toJson());

    history.entries[1].createdAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    EXPECT_EQ(load(), history);
    // Saving what was loaded gives the same bytes: nothing is added on the way round.
    ASSERT_TRUE(ThemeHistoryStore(filePath()).save(load()));
    EXPECT_EQ(readFile(filePath()), bytes);
}

TEST_F(ThemeHistoryStoreTest, ReadsNullOptionalsAsAbsentAndKeepsMoreThanTheCap)
{
    // Only a file can hold more than the cap: pushes never grow the list past it.
    ThemeHistory big = historyOf(ThemeHistory::maximumEntries);
    for (int i = 0; i < 5; ++i)
        big.entries.append(
            ThemeHistoryEntry{worldNamed("extra"), std::nullopt, historyStart, std::nullopt});
    big.currentIndex = big.entries.size() - 1;
    QJsonObject json = big.toJson();
    QJsonArray entries = json.value("entries").toArray();
    QJsonObject second = entries.at(1).toObject();
    second.insert("wish", QJsonValue::Null);
    second.insert("artID", QJsonValue::Null);
    entries.replace(1, second);
    json.insert("entries", entries);
    writeFile(filePath(), QJsonDocument(json).toJson());

    const ThemeHistory loaded = load();

    EXPECT_EQ(loaded.entries.size(), 205);
    EXPECT_FALSE(loaded.entries.at(1).wish);
    EXPECT_FALSE(loaded.entries.at(1).artID);
    big.entries[1].wish.reset();
    EXPECT_EQ(loaded, big);

    // The cap applies again from the next push, one entry out for each in.
    big = loaded;
    big.push(worldNamed("next"), std::nullopt, historyStart);
    EXPECT_EQ(big.entries.size(), 205);
}

// A file the history cannot use is moved aside whole, so the next save cannot overwrite up to
// two hundred worlds; the history starts fresh with a line saying why.
struct RejectedHistoryCase
{
    const char *name;
    std::function<void(QJsonObject &)> change; // applied to a good two-entry history
    const char *logLine;
};

void PrintTo(const RejectedHistoryCase &rejected, std::ostream *out)
{
    *out << rejected.name;
}

void setFirstEntryKey(QJsonObject &json, const QString &key, const QJsonValue &value)
{
    QJsonArray entries = json.value("entries").toArray();
    QJsonObject first = entries.at(0).toObject();
    if (value.isUndefined())
        first.remove(key);
    else
        first.insert(key, value);
    entries.replace(0, first);
    json.insert("entries", entries);
}

class RejectedHistoryTest
    : public ThemeHistoryStoreTest
    , public ::testing::WithParamInterface<RejectedHistoryCase>
{};

TEST_P(RejectedHistoryTest, StartsFreshAndSetsTheFileAside)
{
    QJsonObject json = historyOf(2).toJson();
    GetParam().change(json);
    const QByteArray bytes = QJsonDocument(json).toJson();
    writeFile(filePath(), bytes);

    EXPECT_EQ(load(), ThemeHistory::starting(worldNamed("Default"), historyStart));

    const QStringList lines = snapshotLines();
    EXPECT_TRUE(lines.filter(QString::fromUtf8(GetParam().logLine)).size() == 1)
        << lines.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(filePath()));
    EXPECT_EQ(readFile(corruptPath()), bytes);
    const ThemeHistoryStore store(filePath());
    EXPECT_EQ(store.setAsidePath(), std::nullopt) << "nothing set aside before a load";
    writeFile(filePath(), bytes);
    store.load(worldNamed("Default"), historyStart);
    EXPECT_EQ(store.setAsidePath(),
              QFileInfo(filePath()).absolutePath() + QStringLiteral("/history.corrupt-2.json"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedHistoryTest,
    ::testing::Values(
        RejectedHistoryCase{"version2", [](QJsonObject &j) { j.insert("version", 2); },
                            "Theme history is inconsistent; starting fresh"},
        RejectedHistoryCase{"indexEqualToCount",
                            [](QJsonObject &j) { j.insert("currentIndex", 2); },
                            "Theme history is inconsistent; starting fresh"},
        RejectedHistoryCase{"negativeIndex", [](QJsonObject &j) { j.insert("currentIndex", -1); },
                            "Theme history is inconsistent; starting fresh"},
        RejectedHistoryCase{"noEntries",
                            [](QJsonObject &j) {
                                j.insert("entries", QJsonArray());
                                j.insert("currentIndex", 0);
                            },
                            "Theme history is inconsistent; starting fresh"},
        RejectedHistoryCase{"dateOnly",
                            [](QJsonObject &j) { setFirstEntryKey(j, "createdAt", "2024-01-01"); },
                            "Theme history is corrupt: entries[0].createdAt"},
        RejectedHistoryCase{
            "dateWithOffset",
            [](QJsonObject &j) { setFirstEntryKey(j, "createdAt", "2024-01-01T10:00:00+01:00"); },
            "Theme history is corrupt: entries[0].createdAt"},
        RejectedHistoryCase{
            "dateWithFraction",
            [](QJsonObject &j) { setFirstEntryKey(j, "createdAt", "2024-01-01T10:00:00.5Z"); },
            "Theme history is corrupt: entries[0].createdAt"},
        RejectedHistoryCase{"dateAsNumber",
                            [](QJsonObject &j) { setFirstEntryKey(j, "createdAt", 1700000000); },
                            "Theme history is corrupt: entries[0].createdAt"},
        RejectedHistoryCase{
            "impossibleHour",
            [](QJsonObject &j) { setFirstEntryKey(j, "createdAt", "2024-01-01T24:00:00Z"); },
            "Theme history is corrupt: entries[0].createdAt"},
        RejectedHistoryCase{
            "noRecipe",
            [](QJsonObject &j) { setFirstEntryKey(j, "recipe", QJsonValue::Undefined); },
            "Theme history is corrupt: entries[0].recipe"},
        RejectedHistoryCase{"badRecipe",
                            [](QJsonObject &j) {
                                setFirstEntryKey(j, "recipe", QJsonObject{{"name", 3}});
                            },
                            "Theme history is corrupt: entries[0].recipe"},
        RejectedHistoryCase{"wishNotText",
                            [](QJsonObject &j) { setFirstEntryKey(j, "wish", true); },
                            "Theme history is corrupt: entries[0].wish"},
        RejectedHistoryCase{"versionAsText", [](QJsonObject &j) { j.insert("version", "1"); },
                            "Theme history is corrupt: version"},
        RejectedHistoryCase{"fractionalIndex",
                            [](QJsonObject &j) { j.insert("currentIndex", 0.5); },
                            "Theme history is corrupt: currentIndex"},
        RejectedHistoryCase{"noEntriesKey", [](QJsonObject &j) { j.remove("entries"); },
                            "Theme history is corrupt: entries"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ThemeHistoryStoreTest, TextThatIsNotJsonIsCorruptAndSetAside)
{
    writeFile(filePath(), "{\"version\": 1, \"entries\": [");

    EXPECT_EQ(load().entries.size(), 1);

    EXPECT_EQ(snapshotLines().filter("Theme history is corrupt: not JSON").size(), 1)
        << snapshotLines().join('\n').toStdString();
    EXPECT_EQ(readFile(corruptPath()), "{\"version\": 1, \"entries\": [");
}

TEST_F(ThemeHistoryStoreTest, AnEarlierSetAsideFileIsNeverOverwritten)
{
    writeFile(corruptPath(), "older");
    writeFile(filePath(), "[]");

    load();

    EXPECT_EQ(readFile(corruptPath()), "older");
    EXPECT_EQ(readFile(themes() + "/history.corrupt-2.json"), "[]");
}

TEST_F(ThemeHistoryStoreTest, AVersionThisBuildDoesNotTakeIsSetAsideBeforeTheFreshHistoryIsSaved)
{
    QJsonObject json = historyOf(2).toJson();
    json.insert("version", "one");
    const QByteArray bytes = QJsonDocument(json).toJson();
    writeFile(filePath(), bytes);
    const ThemeHistoryStore store(filePath());
    EXPECT_EQ(store.load(worldNamed("Default"), historyStart).entries.size(), 1);
    ASSERT_TRUE(store.save(historyOf(1)));
    EXPECT_EQ(store.setAsidePath(), corruptPath());
    EXPECT_EQ(readFile(corruptPath()), bytes);
}

TEST_F(ThemeHistoryStoreTest, AnUnreadableFileIsSetAsideBeforeTheFreshHistoryIsSaved)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their mode";
    ASSERT_TRUE(ThemeHistoryStore(filePath()).save(historyOf(2)));
    const QByteArray bytes = readFile(filePath());
    QFile::setPermissions(filePath(), QFileDevice::Permissions());

    const ThemeHistoryStore store(filePath());
    EXPECT_EQ(store.load(worldNamed("Default"), historyStart).entries.size(), 1);
    EXPECT_EQ(snapshotLines().filter("Could not use the theme history").size(), 1);
    EXPECT_EQ(store.setAsidePath(), corruptPath());
    ASSERT_TRUE(store.save(historyOf(1)));
    // The fresh file has a mode of its own, not the unreadable one.
    EXPECT_TRUE(QFileInfo(filePath()).isReadable());
    QFile::setPermissions(corruptPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile(corruptPath()), bytes);
}

TEST_F(ThemeHistoryStoreTest, AFailedSaveLeavesTheFileAsItWas)
{
    ASSERT_TRUE(ThemeHistoryStore(filePath()).save(historyOf(2)));
    const QByteArray before = readFile(filePath());
    ThemeHistory broken = historyOf(3);
    broken.entries[2].recipe.wallpaper.angle = std::numeric_limits<double>::quiet_NaN();

    EXPECT_FALSE(ThemeHistoryStore(filePath()).save(broken));

    EXPECT_EQ(readFile(filePath()), before);
}

} // namespace
} // namespace brivel
