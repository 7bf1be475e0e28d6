// SPDX-License-Identifier: MIT
#include "dock/model/DockContents.h"

#include "foundation/BundleInfo.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brivel::test {
namespace {

/// One line per tile, every field included, so a failing comparison shows what differs.
std::string describeDockTile(const DockTile &tile)
{
    QString kind;
    if (const DockTile::Folder *folder = tile.folder()) {
        kind =
            QStringLiteral("folder(%1,%2)").arg(int(folder->role)).arg(toString(folder->display));
    } else if (const DockTile::Trash *trash = tile.trash()) {
        kind = QStringLiteral("trash(%1)").arg(int(trash->state));
    } else if (const DockTile::Window *window = tile.minimizedWindow()) {
        kind = QStringLiteral("window(%1)").arg(window->window.id);
    } else if (const DockTile::MinimizedCollection *collection = tile.minimizedCollection()) {
        QStringList ids;
        for (const MinimizedWindow &window : collection->windows)
            ids << window.id;
        kind = QStringLiteral("collection(%1)").arg(ids.join(QLatin1Char(',')));
    } else {
        kind = QStringLiteral("app");
    }
    return QStringLiteral("%1 %2 '%3' path=%4 pinned=%5 running=%6 launching=%7 pid=%8")
        .arg(tile.id, kind, tile.label, tile.path.value_or(QStringLiteral("-")))
        .arg(tile.isPinned)
        .arg(tile.isRunning)
        .arg(tile.isLaunching)
        .arg(tile.processIdentifier ? QString::number(*tile.processIdentifier)
                                    : QStringLiteral("-"))
        .toStdString();
}

std::vector<std::string> describeDockTiles(const QList<DockTile> &tiles)
{
    std::vector<std::string> lines;
    for (const DockTile &tile : tiles)
        lines.push_back(describeDockTile(tile));
    return lines;
}

std::vector<std::string> dockTileIds(const QList<DockTile> &tiles)
{
    std::vector<std::string> ids;
    for (const DockTile &tile : tiles)
        ids.push_back(tile.id.toStdString());
    return ids;
}

DockPin contentsPinnedApp(const QString &path, std::optional<QString> identifier = std::nullopt)
{
    return {DockPinKind::App, path, std::move(identifier), QStringLiteral("Pinned"),
            DockFolderDisplay::Stack};
}

DockPin contentsPinnedFolder(const QString &path,
                             DockFolderDisplay display = DockFolderDisplay::Stack)
{
    return {DockPinKind::Folder, path, std::nullopt, QStringLiteral("Folder"), display};
}

RunningApp contentsRunningApp(qint32 pid, std::optional<QString> path,
                              std::optional<QString> identifier = std::nullopt,
                              qint64 launchOrder = 0)
{
    return {pid,
            std::move(identifier),
            std::move(path),
            QStringLiteral("Running %1").arg(pid),
            launchOrder,
            true};
}

MinimizedWindow contentsMinimizedWindow(const QString &id, std::optional<QString> appPath)
{
    return {id, 7, std::move(appPath), QStringLiteral("Window %1").arg(id)};
}

DockTile contentsAppTile(const QString &id, std::optional<QString> path, const QString &label,
                         bool pinned, std::optional<qint32> pid, bool launching = false)
{
    DockTile tile;
    tile.id = id;
    tile.path = std::move(path);
    tile.label = label;
    tile.isPinned = pinned;
    tile.isRunning = pid.has_value();
    tile.isLaunching = launching;
    tile.processIdentifier = pid;
    return tile;
}

const QString kContentsBrivelEntry = QStringLiteral(
    "/usr/share/applications/com.quillforge.brivel.desktop");
const DockContents::HiddenApp kContentsHiddenBrivel{QStringLiteral("com.quillforge.brivel"),
                                                    kContentsBrivelEntry};

DockContents::Input contentsTestInput()
{
    DockContents::Input input;
    input.downloadsPath = QStringLiteral("/home/u/Downloads/");
    input.applicationsPath = QStringLiteral("/home/u/.local/share/applications");
    return input;
}

TEST(DockContents, NothingGivesTheDownloadsStackAndTheTrash)
{
    DockContents::Input input = contentsTestInput();
    input.trash = TrashState::Full;
    DockTile downloads;
    downloads.id = QStringLiteral("brivel.dock.downloads");
    downloads.kind = DockTile::Folder{DockFolderRole::Downloads, DockFolderDisplay::Stack};
    downloads.label = QStringLiteral("Downloads");
    downloads.path = QStringLiteral("/home/u/Downloads");
    DockTile trash;
    trash.id = QStringLiteral("brivel.dock.trash");
    trash.kind = DockTile::Trash{TrashState::Full};
    trash.label = QStringLiteral("Trash");

    const DockSections sections = DockContents::sections(input);

    EXPECT_TRUE(sections.apps.isEmpty());
    EXPECT_EQ(describeDockTiles(sections.others), describeDockTiles({downloads, trash}));
}

TEST(DockContents, PinsClaimRunningAppsInLaunchOrder)
{
    DockContents::Input input = contentsTestInput();
    const QString mail = QStringLiteral("/usr/share/applications/mail.desktop");
    input.pins.apps = {
        contentsPinnedApp(mail, QStringLiteral("mail.desktop")),
        contentsPinnedApp(QStringLiteral("/opt/editor.desktop"), QStringLiteral("editor.desktop")),
        contentsPinnedApp(QStringLiteral("/opt/stopped.desktop"))};
    input.running = {
        // A later copy of Mail listed first: the pin takes the earlier launch.
        contentsRunningApp(20, mail + QStringLiteral("/"), QStringLiteral("mail.desktop"), 5),
        contentsRunningApp(4242, std::nullopt, std::nullopt, 3),
        contentsRunningApp(10, QStringLiteral("/usr/share/applications//mail.desktop"),
                           QStringLiteral("mail.desktop"), 1),
        // Another id, but the pin's path: it is still the pinned editor.
        contentsRunningApp(30, QStringLiteral("/opt/./editor.desktop"),
                           QStringLiteral("other.desktop"), 2),
        contentsRunningApp(40, QStringLiteral("/opt/viewer.desktop"), std::nullopt, 4),
    };

    const QList<DockTile> expected{
        contentsAppTile(mail, mail, QStringLiteral("Pinned"), true, 10),
        contentsAppTile("/opt/editor.desktop", QStringLiteral("/opt/editor.desktop"), "Pinned",
                        true, 30),
        contentsAppTile("/opt/stopped.desktop", QStringLiteral("/opt/stopped.desktop"), "Pinned",
                        true, std::nullopt),
        contentsAppTile("pid-4242", std::nullopt, "Running 4242", false, 4242),
        contentsAppTile("/opt/viewer.desktop", QStringLiteral("/opt/viewer.desktop"), "Running 40",
                        false, 40),
        // The second Mail (pid 20) would have the pin's id and is dropped as a duplicate.
    };
    EXPECT_EQ(describeDockTiles(DockContents::build(input)), describeDockTiles(expected));
}

TEST(DockContents, ASecondCopyAtAnotherPathKeepsItsOwnTile)
{
    DockContents::Input input = contentsTestInput();
    const QString mail = QStringLiteral("mail");
    input.pins.apps = {contentsPinnedApp(QStringLiteral("/a/mail.desktop"), mail)};
    input.running = {contentsRunningApp(1, QStringLiteral("/a/mail.desktop"), mail, 1),
                     contentsRunningApp(2, QStringLiteral("/b/mail.desktop"), mail, 2)};

    EXPECT_EQ(dockTileIds(DockContents::build(input)),
              (std::vector<std::string>{"/a/mail.desktop", "/b/mail.desktop"}));
}

TEST(DockContents, AnAppOrFolderPinnedTwiceShowsOnceAtItsFirstPlace)
{
    DockContents::Input input = contentsTestInput();
    const QString mail = QStringLiteral("/a/mail.desktop");
    const QString notes = QStringLiteral("/a/notes.desktop");
    const QString projects = QStringLiteral("/home/u/Projects");
    const QString music = QStringLiteral("/home/u/Music");
    input.pins.apps = {contentsPinnedApp(mail), contentsPinnedApp(notes), contentsPinnedApp(mail)};
    input.pins.folders = {contentsPinnedFolder(projects), contentsPinnedFolder(music),
                          contentsPinnedFolder(projects, DockFolderDisplay::FileManager)};
    input.running = {contentsRunningApp(5, mail)};

    const QList<DockTile> apps = DockContents::build(input);
    EXPECT_EQ(dockTileIds(apps),
              (std::vector<std::string>{mail.toStdString(), notes.toStdString()}));
    ASSERT_FALSE(apps.isEmpty());
    EXPECT_EQ(apps.first().processIdentifier, 5);
    const QList<DockTile> others = DockContents::stackSection(input);
    EXPECT_EQ(
        dockTileIds(others),
        (std::vector<std::string>{projects.toStdString(), music.toStdString(),
                                  DockTile::downloadsID().toStdString(), "brivel.dock.trash"}));
    ASSERT_FALSE(others.isEmpty());
    EXPECT_EQ(others.first().folder()->display, DockFolderDisplay::Stack);
}

TEST(DockContents, LaunchingEndsWhenTheAppHasFinishedLaunching)
{
    struct Case
    {
        const char *name;
        std::optional<bool> runningFinished; // none: not running
        bool pinned;
        bool inLaunching;
        bool wantLaunching;
    };
    const Case cases[] = {
        {"pinned_not_running_yet", std::nullopt, true, true, true},
        {"pinned_running_still_starting", false, true, true, true},
        {"pinned_running_and_finished", true, true, true, false},
        {"pinned_not_launching", std::nullopt, true, false, false},
        {"unpinned_still_starting", false, false, false, true},
        {"unpinned_finished", true, false, true, false},
    };
    const QString path = QStringLiteral("/opt/app.desktop");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DockContents::Input input = contentsTestInput();
        if (c.pinned)
            input.pins.apps = {contentsPinnedApp(path)};
        if (c.runningFinished) {
            RunningApp app = contentsRunningApp(5, path);
            app.isFinishedLaunching = *c.runningFinished;
            input.running = {app};
        }
        if (c.inLaunching)
            input.launching = {path};

        const QList<DockTile> tiles = DockContents::build(input);
        ASSERT_EQ(tiles.size(), 1);
        EXPECT_EQ(tiles.first().isLaunching, c.wantLaunching);
    }
}

TEST(DockContents, TheHiddenAppIsLeftOutEverywhere)
{
    struct Case
    {
        const char *name;
        std::optional<DockContents::HiddenApp> hidden;
        std::vector<std::string> wantApps;
        std::vector<std::string> wantOthers;
    };
    const std::string entry = kContentsBrivelEntry.toStdString();
    const Case cases[] = {
        {"hidden", kContentsHiddenBrivel, {"/opt/mail.desktop"}, {"window-2", "brivel.dock.trash"}},
        {"hidden_by_path_alone",
         DockContents::HiddenApp{QStringLiteral("not.ours"),
                                 kContentsBrivelEntry + QStringLiteral("/")},
         {"pid-2", "/opt/mail.desktop"},
         {"window-2", "brivel.dock.trash"}},
        {"shown",
         std::nullopt,
         {entry, "pid-2", "/opt/mail.desktop"},
         {"window-1", "window-2", "brivel.dock.trash"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DockContents::Input input = contentsTestInput();
        input.hidesSystemStacks = true;
        input.collectsMinimized = false;
        input.hiddenApp = c.hidden;
        const QString ours = kContentsHiddenBrivel.bundleIdentifier;
        const QString unclean = QStringLiteral(
            "/usr/share/applications/./com.quillforge.brivel.desktop");
        input.pins.apps = {contentsPinnedApp(kContentsBrivelEntry, ours)};
        input.running = {
            contentsRunningApp(1, unclean, ours, 1),
            contentsRunningApp(2, std::nullopt, ours, 2), // our own app under the identifier alone
            contentsRunningApp(3, QStringLiteral("/opt/mail.desktop"), std::nullopt, 3)};
        input.minimized = {
            contentsMinimizedWindow(QStringLiteral("1"), kContentsBrivelEntry),
            contentsMinimizedWindow(QStringLiteral("2"), QStringLiteral("/opt/mail.desktop"))};

        const DockSections sections = DockContents::sections(input);
        EXPECT_EQ(dockTileIds(sections.apps), c.wantApps);
        EXPECT_EQ(dockTileIds(sections.others), c.wantOthers);
    }
}

TEST(DockContents, FoldersTakeTheirRolesAndTheCleanShelfDropsTheSystemOnes)
{
    const QString downloads = QStringLiteral("/home/u/Downloads");
    const QString applications = QStringLiteral("/home/u/.local/share/applications");
    const QString plain = QStringLiteral("/home/u/Projects");
    DockContents::Input input = contentsTestInput();
    input.pins.folders = {contentsPinnedFolder(plain),
                          contentsPinnedFolder(downloads, DockFolderDisplay::FileManager),
                          contentsPinnedFolder(applications)};

    {
        SCOPED_TRACE("a pinned Downloads folder replaces the stack and keeps its display");
        const QList<DockTile> tiles = DockContents::stackSection(input);
        EXPECT_EQ(dockTileIds(tiles),
                  (std::vector<std::string>{plain.toStdString(), downloads.toStdString(),
                                            applications.toStdString(), "brivel.dock.trash"}));
        ASSERT_EQ(tiles.size(), 4);
        EXPECT_EQ(*tiles[0].folder(),
                  (DockTile::Folder{DockFolderRole::Plain, DockFolderDisplay::Stack}));
        EXPECT_EQ(*tiles[1].folder(),
                  (DockTile::Folder{DockFolderRole::Downloads, DockFolderDisplay::FileManager}));
        EXPECT_EQ(*tiles[2].folder(),
                  (DockTile::Folder{DockFolderRole::Applications, DockFolderDisplay::Stack}));
        EXPECT_TRUE(tiles[1].isPinned);
    }
    {
        SCOPED_TRACE("showcase with a clean shelf");
        input.hidesSystemStacks = true;
        EXPECT_EQ(dockTileIds(DockContents::stackSection(input)),
                  (std::vector<std::string>{plain.toStdString(), "brivel.dock.trash"}));
        input.pins.folders = {};
        EXPECT_EQ(dockTileIds(DockContents::stackSection(input)),
                  (std::vector<std::string>{"brivel.dock.trash"}));
    }
}

TEST(DockContents, MinimizedWindowsShowSeparatelyOrCollected)
{
    DockContents::Input input = contentsTestInput();
    input.pins.folders = {contentsPinnedFolder(QStringLiteral("/home/u/Projects"))};
    input.minimized = {
        contentsMinimizedWindow(QStringLiteral("b"), QStringLiteral("/opt/b.desktop")),
        contentsMinimizedWindow(QStringLiteral("a"), std::nullopt)};

    input.collectsMinimized = false;
    const QList<DockTile> separate = DockContents::stackSection(input);
    EXPECT_EQ(dockTileIds(separate),
              (std::vector<std::string>{"window-b", "window-a", "/home/u/Projects",
                                        "brivel.dock.downloads", "brivel.dock.trash"}));
    DockTile window;
    window.id = QStringLiteral("window-b");
    window.kind = DockTile::Window{input.minimized[0]};
    window.label = QStringLiteral("Window b");
    window.path = QStringLiteral("/opt/b.desktop");
    window.isRunning = true;
    window.processIdentifier = 7;
    EXPECT_EQ(describeDockTile(separate.first()), describeDockTile(window));
    EXPECT_EQ(separate.first(), window);

    input.collectsMinimized = true;
    const QList<DockTile> collected = DockContents::stackSection(input);
    EXPECT_EQ(dockTileIds(collected),
              (std::vector<std::string>{"/home/u/Projects", "brivel.dock.downloads",
                                        "brivel.dock.minimized", "brivel.dock.trash"}));
    EXPECT_EQ(describeDockTile(collected[2]),
              "brivel.dock.minimized collection(b,a) 'Minimized Windows' path=- pinned=0 "
              "running=0 launching=0 pid=-");

    input.minimized = {};
    EXPECT_EQ(dockTileIds(DockContents::stackSection(input)),
              (std::vector<std::string>{"/home/u/Projects", "brivel.dock.downloads",
                                        "brivel.dock.trash"}));
}

TEST(DockContents, TheApplicationAndItsFolders)
{
    TestHome home;
    EXPECT_EQ(DockContents::applicationsFolder(),
              home.dataHome() + QStringLiteral("/applications"));
    EXPECT_EQ(DockContents::downloadsFolder(), home.home() + QStringLiteral("/Downloads"));
    EXPECT_EQ(DockContents::application().bundleIdentifier, appBundleIdentifier());
    EXPECT_FALSE(DockContents::application().bundlePath.isEmpty());
}

} // namespace
} // namespace brivel::test
