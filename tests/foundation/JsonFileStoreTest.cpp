// SPDX-License-Identifier: MIT
#include "foundation/JsonFileStore.h"

#include "foundation/SerialWrites.h"
#include "support/TestFiles.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include "support/HangGuard.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <functional>
#include <limits>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace brivel {
namespace {

using test::readFile;
using test::writeFile;

using Outcome = JsonFileStore::LoadOutcome;

struct DockConfig
{
    int iconSize = 64;
    friend bool operator==(const DockConfig &, const DockConfig &) = default;
};

// Version 1 called the field "size"; version 2 renamed it. A string size is a programming error
// in the writer and throws, the way a strict decoder would.
std::optional<DockConfig> decodeDock(const QJsonObject &json)
{
    const QString field = json.value("version").toInt() == 1 ? "size" : "iconSize";
    const QJsonValue size = json.value(field);
    if (size.isString())
        throw std::runtime_error("size must be a number");
    if (!size.isDouble())
        return std::nullopt;
    return DockConfig{size.toInt()};
}

class JsonFileStoreTest : public test::TestHomeTest
{
protected:
    QString folder(const QString &name) const
    {
        const QString path = m_home.configHome() + "/Brivel/" + name;
        QDir().mkpath(path);
        return path;
    }

    static QStringList entries(const QString &path)
    {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                    QDir::Name);
    }

    static JsonFileStore::Options versioned(SerialWrites *writes = nullptr)
    {
        JsonFileStore::Options options;
        options.currentVersion = 2;
        options.writes = writes;
        return options;
    }
};

TEST_F(JsonFileStoreTest, SavesAtomicallyIntoANewFolderAndLoadsBackWithTheVersion)
{
    SerialWrites writes;
    const QString dir = m_home.configHome() + "/Brivel/deep/er";
    JsonFileStore store(dir + "/dock.json", versioned(&writes));

    test::LogCapture capture;
    const auto missing = store.load(decodeDock, DockConfig{});
    EXPECT_EQ(missing.outcome, Outcome::Missing);
    EXPECT_EQ(missing.value, DockConfig{});
    EXPECT_TRUE(capture.lines().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir)) << "loading must not create anything";

    ASSERT_TRUE(store.save(QJsonObject{{"iconSize", 40}}));
    ASSERT_TRUE(store.save(QJsonObject{{"iconSize", 48}}));
    EXPECT_EQ(entries(dir), QStringList{"dock.json"}) << "no temporary file may stay behind";

    const auto raw = store.loadObject();
    EXPECT_EQ(raw.outcome, Outcome::Loaded);
    EXPECT_EQ(raw.value, (QJsonObject{{"iconSize", 48}, {"version", 2}}));
    const auto typed = store.load(decodeDock, DockConfig{});
    EXPECT_TRUE(typed.isLoaded());
    EXPECT_EQ(typed.value.iconSize, 48);

    // An older version inside the supported range reaches the decoder, which migrates it.
    writeFile(store.path(), R"({"version": 1, "size": 32})");
    const auto migrated = store.load(decodeDock, DockConfig{});
    EXPECT_EQ(migrated.outcome, Outcome::Loaded);
    EXPECT_EQ(migrated.value.iconSize, 32);

    EXPECT_TRUE(store.remove());
    EXPECT_FALSE(QFileInfo::exists(store.path()));
    EXPECT_TRUE(store.remove()) << "removing what is not there succeeds";
}

TEST_F(JsonFileStoreTest, AFileThatDoesNotParseOrDecodeIsSetAsideWithItsBytes)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"garbage", "dock settings, not JSON"},
        {"empty", ""},
        {"truncated", R"({"version": 2, "iconSize": 4)"},
        {"decoderRefuses", R"({"version": 2})"},
        {"decoderThrows", R"({"version": 2, "iconSize": "big"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = folder(c.name);
        JsonFileStore store(dir + "/dock.json", versioned());
        writeFile(store.path(), c.bytes);

        test::LogCapture capture;
        const auto loaded = store.load(decodeDock, DockConfig{12});
        EXPECT_EQ(loaded.outcome, Outcome::SetAside);
        EXPECT_EQ(loaded.value, DockConfig{12});
        EXPECT_EQ(loaded.setAsidePath, dir + "/dock.corrupt.json");
        EXPECT_EQ(entries(dir), QStringList{"dock.corrupt.json"});
        EXPECT_EQ(readFile(dir + "/dock.corrupt.json"), c.bytes);
        EXPECT_TRUE(capture.contains("corrupt", "Store"));
    }
}

TEST_F(JsonFileStoreTest, ALaterCorruptionNeverOverwritesAnEarlierSetAsideFile)
{
    const QString dir = folder("again");
    JsonFileStore store(dir + "/dock.json");
    const QList<QByteArray> corruptions = {"first {", "second {", "third {"};
    for (const QByteArray &bytes : corruptions) {
        writeFile(store.path(), bytes);
        EXPECT_EQ(store.loadObject().outcome, Outcome::SetAside);
    }
    EXPECT_EQ(entries(dir),
              (QStringList{"dock.corrupt-2.json", "dock.corrupt-3.json", "dock.corrupt.json"}));
    EXPECT_EQ(readFile(dir + "/dock.corrupt.json"), corruptions[0]);
    EXPECT_EQ(readFile(dir + "/dock.corrupt-2.json"), corruptions[1]);
    EXPECT_EQ(readFile(dir + "/dock.corrupt-3.json"), corruptions[2]);
}

TEST_F(JsonFileStoreTest, ACopyAsideKeepsTheFileInPlaceAndTakesTheNextFreeName)
{
    const QString dir = folder("copied");
    const QString path = dir + "/layout.json";
    writeFile(dir + "/layout.corrupt.json", "earlier");
    writeFile(path, "user's bytes");
    const std::optional<QString> copy = JsonFileStore::copyAsideCorruptFile(path);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, dir + "/layout.corrupt-2.json");
    EXPECT_EQ(readFile(*copy), "user's bytes");
    EXPECT_EQ(readFile(path), "user's bytes");
    EXPECT_EQ(readFile(dir + "/layout.corrupt.json"), "earlier");

    QString error;
    EXPECT_FALSE(JsonFileStore::copyAsideCorruptFile(dir + "/missing.json", &lcStore, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(JsonFileStoreTest, AnUnsupportedVersionFallsBackAndLeavesTheFileAsItIs)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"tooOld", R"({"version": 0, "iconSize": 48})"},
        {"stringVersion", R"({"version": "2", "iconSize": 48})"},
        {"fractionVersion", R"({"version": 1.5, "iconSize": 48})"},
        {"noVersion", R"({"iconSize": 48})"},
        {"topLevelArray", R"([{"version": 2}])"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = folder(c.name);
        JsonFileStore store(dir + "/dock.json", versioned());
        writeFile(store.path(), c.bytes);

        test::LogCapture capture;
        const auto loaded = store.load(decodeDock, DockConfig{12});
        EXPECT_EQ(loaded.outcome, Outcome::UnsupportedVersion);
        EXPECT_EQ(loaded.value, DockConfig{12});
        EXPECT_EQ(entries(dir), QStringList{"dock.json"});
        EXPECT_EQ(readFile(store.path()), c.bytes);
        EXPECT_TRUE(capture.contains("unsupported version", "Store"));
    }
}

TEST_F(JsonFileStoreTest, AFileOfANewerVersionIsSetAsideBeforeASaveCanReplaceIt)
{
    // Regression (issue 14): going back to an older build used to overwrite the newer build's data.
    const QString dir = folder("newer");
    JsonFileStore store(dir + "/dock.json", versioned());
    const QList<QByteArray> newer = {R"({"version": 3, "iconSize": 48})",
                                     R"({"version": 7, "iconSize": 50})"};
    for (const QByteArray &bytes : newer) {
        writeFile(store.path(), bytes);
        test::LogCapture capture;
        const auto loaded = store.load(decodeDock, DockConfig{12});
        EXPECT_EQ(loaded.outcome, Outcome::NewerVersion);
        EXPECT_EQ(loaded.value, DockConfig{12});
        EXPECT_TRUE(capture.contains("newer version", "Store"));
        ASSERT_TRUE(store.save(QJsonObject{{"iconSize", 20}}));
    }
    EXPECT_EQ(entries(dir), (QStringList{"dock.json", "dock.newer-2.json", "dock.newer.json"}));
    EXPECT_EQ(readFile(dir + "/dock.newer.json"), newer[0]);
    EXPECT_EQ(readFile(dir + "/dock.newer-2.json"), newer[1]);
    EXPECT_EQ(store.load(decodeDock, DockConfig{}).value.iconSize, 20);
}

TEST_F(JsonFileStoreTest, WhatIsNotARegularFileIsSetAsideWithoutBeingRead)
{
    // Regression (issue 14): a FIFO in the file's place hung the load, a link to /dev/zero or an
    // outsized file was read into memory whole.
    const QByteArray small = R"({"version": 2, "iconSize": 48})";
    const struct
    {
        const char *name;
        std::function<void(const QString &path)> place;
        Outcome want;
    } cases[] = {
        {"fifo", [](const QString &path) { ASSERT_EQ(mkfifo(qPrintable(path), 0600), 0); },
         Outcome::SetAside},
        {"linkToDevZero", [](const QString &path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); },
         Outcome::SetAside},
        {"tooLarge", [](const QString &path) { writeFile(path, QByteArray(65, ' ') + "{}"); },
         Outcome::SetAside},
        {"linkToARegularFile",
         [small](const QString &path) {
             writeFile(path + ".real", small);
             ASSERT_TRUE(QFile::link(path + ".real", path));
         },
         Outcome::Loaded},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = folder(c.name);
        JsonFileStore::Options options = versioned();
        options.maximumBytes = 64;
        JsonFileStore store(dir + "/dock.json", options);
        c.place(store.path());

        test::LogCapture capture;
        const auto loaded = test::withoutHanging(
            store.path(), [&] { return store.load(decodeDock, DockConfig{12}); });
        ASSERT_TRUE(loaded.has_value()) << "the load blocked";
        EXPECT_EQ(loaded->outcome, c.want);
        if (c.want == Outcome::SetAside) {
            EXPECT_EQ(loaded->value, DockConfig{12});
            EXPECT_EQ(loaded->setAsidePath, dir + "/dock.corrupt.json");
            EXPECT_FALSE(QFileInfo::exists(store.path()) || QFileInfo(store.path()).isSymLink());
            EXPECT_TRUE(capture.contains("corrupt", "Store"));
        } else {
            EXPECT_EQ(loaded->value.iconSize, 48);
        }
    }
}

TEST_F(JsonFileStoreTest, ANonFiniteNumberIsRefusedAtTheWriteAndTheFileKept)
{
    // Regression (issue 14): NaN and infinity were written as null, so the next load no longer
    // decoded and the feature silently started from its default.
    JsonFileStore store(folder("finite") + "/dock.json", versioned());
    ASSERT_TRUE(store.save(QJsonObject{{"iconSize", 48}}));
    const QByteArray before = readFile(store.path());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char *name;
        QJsonObject object;
        QString where;
    } cases[] = {
        {"nan", {{"iconSize", nan}}, "iconSize"},
        {"infinity", {{"iconSize", 48}, {"shelf", QJsonObject{{"gap", -inf}}}}, "shelf.gap"},
        {"inArray", {{"sizes", QJsonArray{1, QJsonObject{{"w", inf}}}}}, "sizes[1].w"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture capture;
        EXPECT_FALSE(store.save(c.object));
        EXPECT_TRUE(capture.contains("\"" + c.where + "\" is NaN or infinite", "Store"));
        EXPECT_EQ(readFile(store.path()), before);
    }
    JsonFileStore unversioned(folder("finite") + "/list.json");
    EXPECT_FALSE(unversioned.save(QJsonArray{1, nan}));
    EXPECT_FALSE(QFileInfo::exists(unversioned.path()));
}

TEST_F(JsonFileStoreTest, APathThatCannotBeReadFallsBackAndIsLeftInPlace)
{
    const QString dir = folder("unreadable");
    JsonFileStore store(dir + "/dock.json", versioned());
    QDir().mkpath(store.path()); // a folder where the file should be: unreadable even for root

    test::LogCapture capture;
    const auto loaded = store.load(decodeDock, DockConfig{12});
    EXPECT_EQ(loaded.outcome, Outcome::Unreadable);
    EXPECT_EQ(loaded.value, DockConfig{12});
    EXPECT_TRUE(QFileInfo(store.path()).isDir());
    EXPECT_EQ(entries(dir), QStringList{"dock.json"});
    EXPECT_TRUE(capture.contains("cannot read", "Store"));
}

TEST_F(JsonFileStoreTest, AFileWithoutReadPermissionFallsBackAndIsLeftInPlace)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads the file whatever its permissions";
    const QString dir = folder("denied");
    JsonFileStore store(dir + "/dock.json", versioned());
    const QByteArray bytes = R"({"version": 2, "iconSize": 48})";
    writeFile(store.path(), bytes);
    ASSERT_TRUE(QFile::setPermissions(store.path(), QFileDevice::Permissions()));

    const auto loaded = store.load(decodeDock, DockConfig{12});
    QFile::setPermissions(store.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(loaded.outcome, Outcome::Unreadable);
    EXPECT_EQ(loaded.value, DockConfig{12});
    EXPECT_EQ(entries(dir), QStringList{"dock.json"});
    EXPECT_EQ(readFile(store.path()), bytes);
}

TEST_F(JsonFileStoreTest, AFailedSaveReportsFalseAndLogsWithoutThrowing)
{
    const QString blocker = folder("blocked") + "/notAFolder";
    writeFile(blocker, "a file where the store's folder should be");
    JsonFileStore store(blocker + "/dock.json", versioned());

    test::LogCapture capture;
    EXPECT_FALSE(store.save(QJsonObject{{"iconSize", 48}}));
    EXPECT_TRUE(capture.contains("folder", "Store"));
    EXPECT_FALSE(store.save(QJsonArray{1, 2})) << "a versioned file must be an object";
}

} // namespace
} // namespace brivel
