// SPDX-License-Identifier: MIT
#include "dock/model/DockPinStore.h"

#include "foundation/JsonFileStore.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace brivel {
namespace {

using test::LogCapture;
using test::readFile;
using test::writeFile;
using Outcome = DockPinStore::LoadOutcome;

DockPinList storeTestPins()
{
    DockPinList pins;
    pins.apps.append(
        {DockPinKind::App, QStringLiteral("/usr/share/applications/org.gnome.Maps.desktop"),
         QStringLiteral("org.gnome.Maps"), QStringLiteral("Maps"), DockFolderDisplay::Stack});
    pins.apps.append({DockPinKind::App, QStringLiteral("/opt/Tool.app"), std::nullopt,
                      QStringLiteral("Tool"), DockFolderDisplay::Stack});
    pins.folders.append({DockPinKind::Folder, QStringLiteral("/home/u/Downloads"), std::nullopt,
                         QStringLiteral("Downloads"), DockFolderDisplay::FileManager});
    return pins;
}

// One pin whose fields can be spliced into the bad-file cases.
const QByteArray kStoreTestPinJson =
    R"({"folderDisplay": "stack", "kind": "app", "label": "Maps", "path": "/a/Maps.desktop"})";

QByteArray storeTestFile(const QByteArray &apps, const QByteArray &version = "1")
{
    return R"({"pins": {"apps": [)" + apps + R"(], "folders": []}, "version": )" + version + "}";
}

bool logsInDock(const LogCapture &log)
{
    for (const LogCapture::Line &line : log.lines()) {
        if (line.category.endsWith(QLatin1String("Dock")))
            return true;
    }
    return false;
}

class DockPinStoreTest : public test::TestHomeTest
{
protected:
    QString folder() const { return m_home.dataHome() + QStringLiteral("/Brivel"); }
    QString filePath() const { return folder() + QStringLiteral("/dock.json"); }
    QString asidePath(const char *name) const { return folder() + QLatin1Char('/') + name; }
    QStringList entries() const
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                        QDir::Name);
    }

    // A move aside that fails while `m_setAsideFails` is set, and is the real one otherwise.
    DockPinStore::SetAside switchableSetAside()
    {
        return [this](const QString &path, QString *error) -> std::optional<QString> {
            if (m_setAsideFails) {
                *error = QStringLiteral("injected failure");
                return std::nullopt;
            }
            return JsonFileStore::setAsideCorruptFile(path, &lcStore, error);
        };
    }

    bool m_setAsideFails = false;
};

TEST_F(DockPinStoreTest, SavedPinsLoadBackEqualFromASortedFile)
{
    DockPinStore store(filePath());
    LogCapture log;
    QString error;
    ASSERT_TRUE(store.save(storeTestPins(), &error)) << qPrintable(error);

    const DockPinStore::Load loaded = store.load();
    EXPECT_EQ(loaded.outcome, Outcome::Loaded);
    EXPECT_EQ(loaded.pins, storeTestPins());
    EXPECT_FALSE(logsInDock(log));

    const QByteArray text = readFile(filePath());
    EXPECT_LT(text.indexOf("\"pins\""), text.indexOf("\"version\": 1"));
    // Keys inside the first pin in sorted order; the pins without an identifier write none.
    const QList<QByteArray> keys = {"\"bundleIdentifier\"", "\"folderDisplay\"", "\"kind\"",
                                    "\"label\"", "\"path\""};
    for (qsizetype i = 1; i < keys.size(); ++i)
        EXPECT_LT(text.indexOf(keys[i - 1]), text.indexOf(keys[i])) << keys[i].constData();
    EXPECT_EQ(text.count("\"bundleIdentifier\""), 1);
    EXPECT_GT(text.count('\n'), 10) << "pretty-printed";
}

TEST_F(DockPinStoreTest, AMissingFileIsNothingToKeepAndSilent)
{
    DockPinStore store(filePath());
    LogCapture log;
    const DockPinStore::Load loaded = store.load();
    EXPECT_EQ(loaded.outcome, Outcome::NothingToKeep);
    EXPECT_EQ(loaded.pins, std::nullopt);
    EXPECT_FALSE(logsInDock(log));
    EXPECT_TRUE(entries().isEmpty());
}

struct BadDockFile
{
    const char *name;
    QByteArray bytes;
    const char *line; // the start of the expected log line
};

class DockPinStoreBadFile
    : public DockPinStoreTest
    , public ::testing::WithParamInterface<BadDockFile>
{};

TEST_P(DockPinStoreBadFile, IsLoggedAndSetAsideUnchanged)
{
    const BadDockFile &c = GetParam();
    writeFile(filePath(), c.bytes);
    DockPinStore store(filePath());
    LogCapture log;

    const DockPinStore::Load loaded = store.load();
    EXPECT_EQ(loaded.outcome, Outcome::NothingToKeep);
    EXPECT_EQ(loaded.pins, std::nullopt);
    EXPECT_TRUE(log.contains(QString::fromUtf8(c.line), QStringLiteral("Dock")));
    EXPECT_TRUE(log.contains(QStringLiteral("Moved the unreadable dock.json to dock.corrupt.json"),
                             QStringLiteral("Dock")));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("dock.corrupt.json")});
    EXPECT_EQ(readFile(asidePath("dock.corrupt.json")), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DockPinStoreBadFile,
    ::testing::Values(
        BadDockFile{"empty", "", "dock.json is corrupt: "},
        BadDockFile{"top_level_array", "[]", "dock.json is corrupt: "},
        BadDockFile{"not_json", "{\"pins\": ", "dock.json is corrupt: "},
        BadDockFile{"kind_file",
                    storeTestFile(QByteArray(kStoreTestPinJson).replace("\"app\"", "\"file\"")),
                    "dock.json is corrupt: "},
        BadDockFile{"no_folder_display",
                    storeTestFile(R"({"kind": "app", "label": "Maps", "path": "/a"})"),
                    "dock.json is corrupt: "},
        BadDockFile{"label_not_a_string",
                    storeTestFile(R"({"folderDisplay": "stack", "kind": "app", "label": 3,)"
                                  R"( "path": "/a"})"),
                    "dock.json is corrupt: "},
        BadDockFile{"no_version", R"({"pins": {"apps": [], "folders": []}})",
                    "dock.json is corrupt: "},
        BadDockFile{"version_as_text", storeTestFile(kStoreTestPinJson, "\"1\""),
                    "dock.json is corrupt: "},
        BadDockFile{"no_folders", R"({"pins": {"apps": []}, "version": 1})",
                    "dock.json is corrupt: "},
        BadDockFile{"version_2", storeTestFile(kStoreTestPinJson, "2"),
                    "dock.json version 2 is not supported"},
        BadDockFile{"version_0", storeTestFile("", "0"), "dock.json version 0 is not supported"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DockPinStoreTest, AcceptsAnyLayoutAndIgnoresUnknownMembers)
{
    writeFile(filePath(), R"({"version":1,"extra":true,"pins":{"folders":[],"apps":[)"
                          R"({"path":"/a/Maps.desktop","label":"Maps","kind":"app",)"
                          R"("folderDisplay":"finder","note":"x"}]}})");
    const DockPinStore::Load loaded = DockPinStore(filePath()).load();
    ASSERT_EQ(loaded.outcome, Outcome::Loaded);
    ASSERT_EQ(loaded.pins->apps.size(), 1);
    EXPECT_EQ(loaded.pins->apps[0],
              (DockPin{DockPinKind::App, QStringLiteral("/a/Maps.desktop"), std::nullopt,
                       QStringLiteral("Maps"), DockFolderDisplay::FileManager}));
}

TEST_F(DockPinStoreTest, ASecondBadFileNeverReplacesTheFirst)
{
    DockPinStore store(filePath());
    writeFile(filePath(), "first");
    store.load();
    writeFile(filePath(), "second");
    LogCapture log;
    EXPECT_EQ(store.load().outcome, Outcome::NothingToKeep);
    EXPECT_TRUE(
        log.contains(QStringLiteral("Moved the unreadable dock.json to dock.corrupt-2.json")));
    EXPECT_EQ(readFile(asidePath("dock.corrupt.json")), "first");
    EXPECT_EQ(readFile(asidePath("dock.corrupt-2.json")), "second");
}

TEST_F(DockPinStoreTest, SomethingOtherThanAFileInItsPlaceIsSetAside)
{
    DockPinStore store(filePath());
    ASSERT_TRUE(QDir().mkpath(filePath()));
    LogCapture log;
    EXPECT_EQ(store.load().outcome, Outcome::NothingToKeep);
    EXPECT_TRUE(log.contains(QStringLiteral("dock.json is corrupt: not a regular file")));
    EXPECT_TRUE(QFileInfo(asidePath("dock.corrupt.json")).isDir());

    // A FIFO would hang a plain read; it is refused before a byte is read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(filePath()).constData(), 0600), 0);
    log.clear();
    EXPECT_EQ(store.load().outcome, Outcome::NothingToKeep);
    EXPECT_TRUE(log.contains(QStringLiteral("dock.json is corrupt: not a regular file")));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("dock.corrupt-2.json"),
                                      QStringLiteral("dock.corrupt.json")}));

    EXPECT_TRUE(store.save(storeTestPins()));
    EXPECT_EQ(store.load().pins, storeTestPins());
}

TEST_F(DockPinStoreTest, AFileThatCannotBeOpenedIsLoggedAndSetAside)
{
    // A link to itself cannot be opened by anyone, root included.
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(QFile::link(QStringLiteral("dock.json"), filePath()));
    DockPinStore store(filePath());
    LogCapture log;
    EXPECT_EQ(store.load().outcome, Outcome::NothingToKeep);
    EXPECT_TRUE(log.contains(QStringLiteral("Could not read dock.json: "), QStringLiteral("Dock")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Moved the unreadable dock.json to dock.corrupt.json")));
    EXPECT_EQ(QFileInfo(asidePath("dock.corrupt.json")).symLinkTarget(), filePath());
    EXPECT_FALSE(QFileInfo(filePath()).isSymLink());
}

TEST_F(DockPinStoreTest, AFileWithoutReadPermissionIsLoggedAndSetAsideUnchanged)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads the file whatever its permissions";
    const QByteArray bytes = storeTestFile(kStoreTestPinJson);
    writeFile(filePath(), bytes);
    ASSERT_TRUE(QFile::setPermissions(filePath(), QFileDevice::Permissions()));
    DockPinStore store(filePath());
    LogCapture log;

    EXPECT_EQ(store.load().outcome, Outcome::NothingToKeep);
    EXPECT_TRUE(log.contains(QStringLiteral("Could not read dock.json: "), QStringLiteral("Dock")));
    const QString aside = asidePath("dock.corrupt.json");
    QFile::setPermissions(aside, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile(aside), bytes);
    EXPECT_FALSE(QFileInfo::exists(filePath()));
}

TEST_F(DockPinStoreTest, ABadFileThatCannotBeSetAsideIsNeverOverwritten)
{
    const QByteArray bytes = "[]";
    writeFile(filePath(), bytes);
    m_setAsideFails = true;
    DockPinStore store(filePath(), switchableSetAside());
    LogCapture log;

    const DockPinStore::Load loaded = store.load();
    EXPECT_EQ(loaded.outcome, Outcome::Unreadable);
    EXPECT_EQ(loaded.pins, std::nullopt);
    EXPECT_TRUE(log.contains(QStringLiteral("Could not set aside dock.json: injected failure"),
                             QStringLiteral("Dock")));

    // The first import's save must not replace the pins the user may still recover.
    QString error;
    EXPECT_FALSE(store.save(storeTestPins(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(filePath()), bytes);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("dock.json")});

    // Once the move works, the old file goes aside and the save goes through.
    m_setAsideFails = false;
    EXPECT_TRUE(store.save(storeTestPins(), &error)) << qPrintable(error);
    EXPECT_EQ(readFile(asidePath("dock.corrupt.json")), bytes);
    EXPECT_EQ(store.load().pins, storeTestPins());
}

TEST_F(DockPinStoreTest, ADirectoryThatCannotBeSetAsideIsLeftUntouched)
{
    ASSERT_TRUE(QDir().mkpath(filePath()));
    writeFile(filePath() + QStringLiteral("/inside"), "kept");
    m_setAsideFails = true;
    DockPinStore store(filePath(), switchableSetAside());

    EXPECT_EQ(store.load().outcome, Outcome::Unreadable);
    EXPECT_FALSE(store.save(storeTestPins()));
    EXPECT_EQ(readFile(filePath() + QStringLiteral("/inside")), "kept");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("dock.json")});
}

TEST_F(DockPinStoreTest, AFolderThatCannotBeMadeFailsTheSaveWithAReason)
{
    const QString blocker = folder() + QStringLiteral("/notAFolder");
    writeFile(blocker, "a file where the folder should be");
    DockPinStore store(blocker + QStringLiteral("/dock.json"));
    QString error;
    EXPECT_FALSE(store.save(storeTestPins(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(blocker), "a file where the folder should be");
}

} // namespace
} // namespace brivel
