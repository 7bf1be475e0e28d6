// SPDX-License-Identifier: MIT
#include "look/AppearanceSettings.h"

#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using Option = AppearanceOption;
using test::readFile;
using test::writeFile;

class AppearanceStoreTest : public test::TestHomeTest
{
protected:
    QString path() const { return AppearanceSettings::defaultFilePath(); }
    QString corruptPath() const
    {
        return QDir(appearanceFolder()).filePath(QStringLiteral("appearance.corrupt.json"));
    }
    QString appearanceFolder() const { return QFileInfo(path()).absolutePath(); }

    QJsonObject fileJson() const { return QJsonDocument::fromJson(readFile(path())).object(); }

    // A store whose every save is counted through its change action.
    std::unique_ptr<AppearanceSettings> makeStore(JsonFileStoreOptions options = {})
    {
        auto store = std::make_unique<AppearanceSettings>(path(), std::move(options));
        store->setOnChange([this] { ++m_changes; });
        return store;
    }

    int m_changes = 0;
};

TEST_F(AppearanceStoreTest, AWorldValueIsWrittenCompactWithBothMembers)
{
    auto store = makeStore();
    store->setOverride(Option::IconSize, QStringLiteral("large"), QStringLiteral("w1"));
    EXPECT_EQ(m_changes, 1);
    const QByteArray bytes = readFile(path());
    EXPECT_FALSE(bytes.contains('\n')) << bytes.constData();
    EXPECT_FALSE(bytes.contains(' ')) << bytes.constData();
    EXPECT_EQ(
        fileJson(),
        QJsonDocument::fromJson(R"({"worlds":{"w1":["iconSize","large"]},"items":{}})").object());

    // Layers the option does not allow: nothing changes, nothing is written, nobody is told.
    QSignalSpy changed(store.get(), &AppearanceSettings::overridesChanged);
    store->setOverride(Option::IconSize, QStringLiteral("small"), QStringLiteral("w1"),
                       QStringLiteral("k"));
    store->setOverride(Option::Painting, QStringLiteral("2"), QStringLiteral("w1"));
    EXPECT_EQ(m_changes, 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(readFile(path()), bytes);
}

TEST_F(AppearanceStoreTest, RemovingAndResettingKeepTheWorldsEntries)
{
    auto store = makeStore();
    const QString w1 = QStringLiteral("w1");
    const QString k = QStringLiteral("k");
    store->setOverride(Option::Painting, QStringLiteral("1"), w1, k);
    store->setOverride(Option::Labels, QStringLiteral("never"), w1);

    store->removeOverride(Option::Painting, w1, k);
    store->removeOverride(Option::Labels, w1);
    EXPECT_EQ(fileJson(),
              QJsonDocument::fromJson(R"({"worlds":{"w1":[]},"items":{"w1":{}}})").object());

    m_changes = 0;
    store->removeOverride(Option::DockBadges, w1, QStringLiteral("never-stored"));
    store->removeOverride(Option::IconSize, QStringLiteral("w2"));
    EXPECT_EQ(m_changes, 2);
    EXPECT_EQ(fileJson(),
              QJsonDocument::fromJson(R"({"worlds":{"w1":[]},"items":{"w1":{}}})").object());

    store->setOverride(Option::Labels, QStringLiteral("always"), w1);
    store->setOverride(Option::FrameMaterial, QStringLiteral("glass"), w1, k);
    store->resetOverrides(w1);
    EXPECT_EQ(fileJson(), QJsonDocument::fromJson(
                              R"({"worlds":{},"items":{"w1":{"k":["frameMaterial","glass"]}}})")
                              .object());
    store->setOverride(Option::Labels, QStringLiteral("always"), w1);
    store->resetOverrides(w1, k);
    EXPECT_EQ(fileJson(),
              QJsonDocument::fromJson(R"({"worlds":{"w1":["labels","always"]},"items":{"w1":{}}})")
                  .object());
}

TEST_F(AppearanceStoreTest, LoadingSkipsUnknownNamesAndKeepsTheLaterValue)
{
    writeFile(path(), R"({"items":{"w1":{"k":["sparkle","x","painting","1","painting","3"]}},
                          "other":5})");
    auto store = makeStore();
    AppearanceSettings::Overrides want;
    want.items["w1"]["k"] = {{Option::Painting, "3"}};
    EXPECT_EQ(store->overrides(), want);

    writeFile(path(), R"({"worlds":{"w1":["zoom","2","iconSize","large"]},"items":null})");
    want = {};
    want.worlds["w1"] = {{Option::IconSize, "large"}};
    EXPECT_EQ(makeStore()->overrides(), want);
}

TEST_F(AppearanceStoreTest, AFileThatDoesNotDecodeIsSetAsideAndNeverWrittenOver)
{
    const char *malformed[] = {
        R"({"worlds":{"w1":["iconSize"]}})",
        R"({"worlds":{"w1":["iconSize",3]}})",
        R"({"worlds":["iconSize","large"]})",
        R"({"items":{"w1":["iconSize","large"]}})",
        R"({"items":{"w1":{"k":null}}})",
        R"([])",
        R"({"worlds":)",
    };
    for (const char *bytes : malformed) {
        SCOPED_TRACE(bytes);
        QFile::remove(corruptPath());
        writeFile(path(), bytes);
        auto store = makeStore();
        EXPECT_EQ(store->overrides(), AppearanceSettings::Overrides());
        EXPECT_EQ(readFile(corruptPath()), QByteArray(bytes));

        store->setOverride(Option::Labels, QStringLiteral("never"), QStringLiteral("w2"));
        EXPECT_EQ(readFile(corruptPath()), QByteArray(bytes));
        EXPECT_EQ(
            fileJson(),
            QJsonDocument::fromJson(R"({"worlds":{"w2":["labels","never"]},"items":{}})").object());
    }
}

TEST_F(AppearanceStoreTest, AFileThatCannotBeReadOrSetAsideIsLeftAlone)
{
    const QByteArray onDisk = R"({"worlds":{"w1":["iconSize","large"]},"items":{}})";
    const struct
    {
        const char *name;
        RegularFileRead read;
        QByteArray onDisk; // empty: nothing at the path, so moving it aside fails
    } cases[] = {
        {"unreadable", {RegularFileRead::Status::Failed, {}, QStringLiteral("I/O error")}, onDisk},
        {"not set aside", {RegularFileRead::Status::Read, R"({"worlds":{"w1":["x"]}})", {}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString stored = QDir(appearanceFolder()).filePath(QStringLiteral("elsewhere.json"));
        QFile::remove(stored);
        if (!c.onDisk.isEmpty())
            writeFile(stored, c.onDisk);
        JsonFileStoreOptions options;
        options.read = [&c](const QString &, qint64) { return c.read; };
        m_changes = 0;
        test::LogCapture log;
        AppearanceSettings store(stored, options);
        store.setOnChange([this] { ++m_changes; });

        store.setOverride(Option::Labels, QStringLiteral("never"), QStringLiteral("w2"));
        EXPECT_EQ(store.overrides().worlds.value(QStringLiteral("w2")),
                  AppearanceOptionTable({{Option::Labels, "never"}}));
        EXPECT_EQ(m_changes, 1);
        if (c.onDisk.isEmpty())
            EXPECT_FALSE(QFile::exists(stored));
        else
            EXPECT_EQ(readFile(stored), c.onDisk);
        EXPECT_TRUE(log.contains(QStringLiteral("Could not save appearance overrides: "),
                                 QStringLiteral("ThemeEngine")));
    }
}

TEST_F(AppearanceStoreTest, ASaveThatCannotWriteKeepsTheChangeAndStillNotifies)
{
    auto store = makeStore();
    // Taken after the store started from a missing file, so only the write can fail.
    writeFile(appearanceFolder(), "a file where the support folder belongs");
    test::LogCapture log;

    store->setOverride(Option::Labels, QStringLiteral("never"), QStringLiteral("w1"));

    EXPECT_EQ(store->layers(QStringLiteral("w1")).world,
              AppearanceOptionTable({{Option::Labels, "never"}}));
    EXPECT_EQ(m_changes, 1);
    int lines = 0;
    for (const test::LogCapture::Line &line : log.lines())
        lines += line.message.startsWith(QStringLiteral("Could not save appearance overrides: "))
                     ? 1
                     : 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(AppearanceStoreTest, AMissingFileStartsEmptyAndSilently)
{
    test::LogCapture log;
    auto store = makeStore();
    EXPECT_EQ(store->overrides(), AppearanceSettings::Overrides());
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
}

} // namespace
} // namespace brivel
