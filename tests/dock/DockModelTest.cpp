// SPDX-License-Identifier: MIT
#include "dock/DockModelRig.h"

#include "dock/model/DockContents.h"
#include "platform/files/LocalPath.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::DockModelRig;
using test::dockRigAppPin;
using test::dockRigFolderPin;

class DockModelTest : public test::TestHomeTest
{
protected:
    DockModelRig rig{m_home.root()};

    QString dockFile() const { return rig.store.filePath(); }
    /// The pins "dock.json" holds now, read by a fresh store.
    std::optional<DockPinList> storedPins(const QString &file = {}) const
    {
        DockPinStore reader(file.isEmpty() ? dockFile() : file);
        return reader.load().pins;
    }

    static DockTile appTile(const QString &path, bool pinned, bool running,
                            std::optional<qint32> pid = std::nullopt)
    {
        DockTile tile;
        tile.id = path;
        tile.kind = DockTile::App{};
        tile.path = path;
        tile.isPinned = pinned;
        tile.isRunning = running;
        tile.processIdentifier = pid;
        return tile;
    }
    static DockTile folderTile(const QString &path, DockFolderDisplay display, bool pinned = true)
    {
        DockTile tile;
        tile.id = path;
        tile.kind = DockTile::Folder{DockFolderRole::Plain, display};
        tile.path = path;
        tile.isPinned = pinned;
        return tile;
    }
    static MinimizedWindow window(const QString &id)
    {
        return MinimizedWindow{id, 77, std::nullopt, QStringLiteral("Window ") + id};
    }
    /// Shows minimized windows and trusts the process.
    void allowMinimizedWindows()
    {
        rig.windows.trusted = true;
        rig.guide.setShowsMinimizedWindows(true);
        rig.guide.refreshTrust();
    }
};

TEST_F(DockModelTest, StartsWithNothingObservedYet)
{
    const DockPinList pins{{dockRigAppPin(QStringLiteral("/apps/a.desktop"))}, {}};
    auto model = rig.makeModel(pins, true, DockOrientation::Left);
    EXPECT_EQ(model->pins(), pins);
    EXPECT_EQ(model->orientation(), DockOrientation::Left);
    EXPECT_TRUE(model->minimized().isEmpty());
    EXPECT_FALSE(model->dropHighlightID());
    EXPECT_FALSE(model->band());
    EXPECT_EQ(model->availableLength(), 0);
    EXPECT_EQ(model->displayScale(), 1);
    EXPECT_FALSE(model->screenFrames());
}

TEST_F(DockModelTest, SettersNotifyOnlyOnAChange)
{
    auto model = rig.makeModel();
    QSignalSpy highlight(model.get(), &DockModel::dropHighlightIDChanged);
    QSignalSpy changed(model.get(), &DockModel::changed);

    model->setDropHighlightID(std::nullopt);
    model->setAvailableLength(0);
    model->setDisplayScale(1);
    model->setBand(std::nullopt);
    model->setOrientation(DockOrientation::Bottom);
    EXPECT_EQ(changed.count(), 0);

    model->setDropHighlightID(QStringLiteral("x"));
    model->setDropHighlightID(QStringLiteral("x"));
    model->setDropHighlightID(std::nullopt);
    EXPECT_EQ(highlight.count(), 2);
    EXPECT_EQ(changed.count(), 2);

    model->setScreenFrames(DockModel::ScreenFrames{{0, 0, 100, 100}, {0, 0, 100, 90}});
    model->setScreenFrames(DockModel::ScreenFrames{{0, 0, 100, 100}, {0, 0, 100, 90}});
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(DockModelTest, EveryInputOfTheTilesTellsTheViews)
{
    auto model = rig.makeModel();
    QSignalSpy changed(model.get(), &DockModel::changed);
    int expected = 0;
    const auto check = [&](const char *what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(changed.count(), ++expected);
    };

    rig.running.setApps({RunningApp{1, std::nullopt, std::nullopt, QStringLiteral("A")}});
    check("running apps");
    rig.trash.setState(TrashState::Full);
    check("trash");
    rig.sizes->changeCleanShelf(false);
    check("size settings");
    rig.guide.setShowsMinimizedWindows(!rig.guide.showsMinimizedWindows());
    check("guide choice");
    rig.guide.setIsTrusted(!rig.guide.isTrusted());
    check("guide trust");
    rig.setAppIconStyle(DockAppIconStyle::Painted);
    check("style");
}

TEST_F(DockModelTest, UpdatePinsWritesOnlyADifferentList)
{
    const DockPinList pins{{dockRigAppPin(QStringLiteral("/apps/a.desktop"))}, {}};
    auto model = rig.makeModel(pins);
    QSignalSpy pinsChanged(model.get(), &DockModel::pinsChanged);

    model->updatePins(pins);
    EXPECT_EQ(pinsChanged.count(), 0);
    EXPECT_FALSE(QFile::exists(dockFile()));

    const DockPinList more = pins.inserting(dockRigFolderPin(QStringLiteral("/home/u/Work")));
    model->updatePins(more);
    EXPECT_EQ(pinsChanged.count(), 1);
    EXPECT_EQ(storedPins(), more);
}

TEST_F(DockModelTest, AFailedSaveIsLoggedToldOnceAndKeepsThePinsInMemory)
{
    // The store's folder is a plain file, so it cannot be created.
    QFile blocker(m_home.root() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DockPinStore blockedStore(blocker.fileName() + QStringLiteral("/dock.json"));
    DockModel::Dependencies deps = rig.dependencies();
    deps.store = &blockedStore;
    auto model = std::make_unique<DockModel>(DockPinList{}, DockOrientation::Bottom,
                                             std::move(deps));

    QStringList told;
    model->callbacks().onPinsNotSaved = [&](const QString &reason) { told.append(reason); };

    test::LogCapture log;
    const DockPinList pins{{dockRigAppPin(QStringLiteral("/apps/a.desktop"))}, {}};
    model->updatePins(pins);
    EXPECT_EQ(model->pins(), pins);
    EXPECT_TRUE(log.contains(QStringLiteral("Could not save the dock: "), QStringLiteral("Dock")));
    ASSERT_EQ(told.size(), 1);
    EXPECT_FALSE(told.first().isEmpty());

    // Told once while saves keep failing, and again once one has succeeded in between.
    const DockPinList more = pins.inserting(dockRigFolderPin(QStringLiteral("/home/u/Work")));
    model->updatePins(more);
    EXPECT_EQ(told.size(), 1);
    ASSERT_TRUE(blocker.remove());
    model->updatePins(pins);
    EXPECT_EQ(storedPins(blockedStore.filePath()), pins);
    ASSERT_TRUE(QDir(blocker.fileName()).removeRecursively());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    model->updatePins(more);
    EXPECT_EQ(told.size(), 2);
}

TEST_F(DockModelTest, MovingAnUnpinnedRunningAppPinsItFirst)
{
    const QString entry = rig.writeEntry(QStringLiteral("org.example.Editor"),
                                         QStringLiteral("Editor"));
    rig.running.setApps({RunningApp{501, QStringLiteral("org.example.Editor"), entry,
                                    QStringLiteral("Editor"), 1}});
    auto model = rig.makeModel({{dockRigAppPin(QStringLiteral("/apps/a.desktop")),
                                 dockRigAppPin(QStringLiteral("/apps/b.desktop"))},
                                {}});

    const DockSections before = model->sections();
    ASSERT_EQ(before.apps.size(), 3);
    const DockTile running = before.apps.last();
    ASSERT_FALSE(running.isPinned);
    model->moveTile(running, 0);

    const std::optional<DockPinList> stored = storedPins();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->apps.size(), 3);
    EXPECT_EQ(stored->apps.first().path, entry);
    EXPECT_EQ(stored->apps.first().bundleIdentifier, QStringLiteral("org.example.Editor"));
    EXPECT_EQ(stored->apps.first().label, QStringLiteral("Editor"));

    const DockTile first = model->sections().apps.first();
    EXPECT_EQ(first.id, entry);
    EXPECT_TRUE(first.isPinned);
    EXPECT_TRUE(first.isRunning);
}

TEST_F(DockModelTest, MovesReorderPinsAndLeaveTheRestAlone)
{
    const QString a = QStringLiteral("/apps/a.desktop");
    const QString b = QStringLiteral("/apps/b.desktop");
    const QString work = QStringLiteral("/home/u/Work");
    const DockPinList pins{{dockRigAppPin(a), dockRigAppPin(b)}, {dockRigFolderPin(work)}};
    auto model = rig.makeModel(pins);

    DockTile trash;
    trash.id = DockTile::trashID();
    trash.kind = DockTile::Trash{};
    model->moveTile(trash, 0);
    model->moveTile(folderTile(QStringLiteral("/home/u/Other"), DockFolderDisplay::Stack, false),
                    0);
    EXPECT_FALSE(QFile::exists(dockFile()));

    model->moveTile(appTile(b, true, false), 0);
    EXPECT_EQ(model->pins().apps, (QList<DockPin>{dockRigAppPin(b), dockRigAppPin(a)}));
    EXPECT_EQ(model->pins().folders, pins.folders);
    EXPECT_EQ(storedPins(), model->pins());
}

TEST_F(DockModelTest, OpeningAStoppedAppMarksItLaunchingBeforeAskingTheWorkspace)
{
    const QString entry = QStringLiteral("/apps/editor.desktop");
    auto model = rig.makeModel();
    qsizetype openedWhenMarked = -1;
    QObject::connect(&rig.running, &RunningAppsProviding::changed, [&] {
        if (openedWhenMarked < 0)
            openedWhenMarked = rig.workspace.openedApplications.size();
    });

    model->openTile(appTile(entry, true, false), {});
    EXPECT_EQ(openedWhenMarked, 0);
    EXPECT_EQ(rig.running.marked, QStringList{entry});
    ASSERT_EQ(rig.workspace.openedApplications.size(), 1);
    EXPECT_EQ(rig.workspace.openedApplications.first().entryPath, entry);
    EXPECT_TRUE(rig.running.launching().contains(entry));
    EXPECT_TRUE(rig.running.cleared.isEmpty());
}

TEST_F(DockModelTest, AFailedOpenClearsLaunchingAndIsToldAndLogged)
{
    const QString entry = QStringLiteral("/apps/gone.desktop");
    rig.workspace.applicationErrors.insert(entry, QStringLiteral("no such entry"));
    auto model = rig.makeModel();
    test::LogCapture log;
    QStringList told;
    model->callbacks().onOpenFailed = [&](const QString &name, const QString &reason) {
        told << name << reason;
    };

    DockTile tile = appTile(entry, true, false);
    tile.label = QStringLiteral("Vim");
    model->openTile(tile, {});
    EXPECT_EQ(told, (QStringList{QStringLiteral("Vim"), QStringLiteral("no such entry")}));
    EXPECT_EQ(rig.running.cleared, QStringList{entry});
    EXPECT_TRUE(rig.running.launching().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Could not open an app from the dock: no such entry"),
                             QStringLiteral("Dock")));
}

TEST_F(DockModelTest, OpeningRunningAppsActivatesThem)
{
    auto model = rig.makeModel();
    const QString entry = QStringLiteral("/apps/editor.desktop");
    model->openTile(appTile(entry, true, true, 12), {});
    EXPECT_TRUE(rig.running.marked.isEmpty()); // already running: no bounce
    ASSERT_EQ(rig.workspace.openedApplications.size(), 1);

    DockTile withoutPath = appTile({}, false, true, 4242);
    withoutPath.path.reset();
    model->openTile(withoutPath, {});
    EXPECT_EQ(rig.workspace.activatedPids, QList<qint32>{4242});
    EXPECT_EQ(rig.workspace.openedApplications.size(), 1);
}

TEST_F(DockModelTest, OpeningOtherTilesByKind)
{
    auto model = rig.makeModel();
    QList<QString> calls;
    model->callbacks().onOpenStack = [&](const DockTile &tile, const QRectF &) {
        calls.append(QStringLiteral("stack ") + tile.id);
    };
    model->callbacks().onDismissStacks = [&] { calls.append(QStringLiteral("dismiss")); };
    model->callbacks().onOpenMinimizedFan = [&](const DockTile &tile, const QRectF &) {
        calls.append(QStringLiteral("fan ") + tile.id);
    };

    const QString work = QStringLiteral("/home/u/Work");
    model->openTile(folderTile(work, DockFolderDisplay::Stack), {});
    EXPECT_EQ(calls, QStringList{QStringLiteral("stack ") + work}); // stacks stay open

    calls.clear();
    model->openTile(folderTile(work, DockFolderDisplay::FileManager), {});
    EXPECT_EQ(calls, QStringList{QStringLiteral("dismiss")});
    EXPECT_EQ(rig.workspace.openedURLs, QList<QUrl>{QUrl::fromLocalFile(work)});
    // A name that is not UTF-8 opens by its own bytes, not as the folder it looks like.
    const QString latin = LocalPath::fromNative("/home/u/caf\xe9");
    model->openTile(folderTile(latin, DockFolderDisplay::FileManager), {});
    EXPECT_EQ(LocalPath::fromUrl(rig.workspace.openedURLs.last()), latin);

    DockTile trash;
    trash.id = DockTile::trashID();
    trash.kind = DockTile::Trash{};
    model->openTile(trash, {});
    EXPECT_EQ(rig.workspace.openedURLs.last(), rig.trash.trashURL());

    calls.clear();
    DockTile collection;
    collection.id = DockTile::minimizedID();
    collection.kind = DockTile::MinimizedCollection{};
    model->openTile(collection, {});
    EXPECT_EQ(calls, (QStringList{QStringLiteral("dismiss"),
                                  QStringLiteral("fan ") + DockTile::minimizedID()}));
}

TEST_F(DockModelTest, AWindowThatCannotBeRestoredIsReadAgain)
{
    allowMinimizedWindows();
    rig.windows.windows = {window(QStringLiteral("1")), window(QStringLiteral("2"))};
    auto model = rig.makeModel();
    model->refreshMinimizedWindows();
    ASSERT_EQ(model->minimized().size(), 2);

    // Window 1 closed meanwhile.
    rig.windows.windows = {window(QStringLiteral("2"))};
    rig.windows.restoreSucceeds = false;
    DockTile tile;
    tile.id = QStringLiteral("window-1");
    tile.kind = DockTile::Window{window(QStringLiteral("1"))};
    model->openTile(tile, {});
    EXPECT_EQ(rig.windows.restored.size(), 1);
    EXPECT_EQ(model->minimized(), QList<MinimizedWindow>{window(QStringLiteral("2"))});
}

TEST_F(DockModelTest, RefreshReadsMinimizedWindowsAndFollowsTheApps)
{
    allowMinimizedWindows();
    const QList<RunningApp> apps{RunningApp{77, std::nullopt, std::nullopt, QStringLiteral("A")}};
    rig.running.setApps(apps);
    rig.windows.windows = {window(QStringLiteral("1"))};
    auto model = rig.makeModel();
    QList<QList<MinimizedWindow>> reported;
    model->callbacks().onMinimizedChange = [&](const QList<MinimizedWindow> &windows) {
        reported.append(windows);
    };

    model->refreshMinimizedWindows();
    EXPECT_EQ(rig.windows.observedApps, QList<QList<RunningApp>>{apps});
    EXPECT_EQ(rig.windows.askedApps, QList<QList<RunningApp>>{apps});
    EXPECT_EQ(reported, QList<QList<MinimizedWindow>>{rig.windows.windows});

    // The same list again reports nothing; the provider's callback refreshes.
    ASSERT_TRUE(rig.windows.onAppsChange);
    rig.windows.onAppsChange();
    EXPECT_EQ(reported.size(), 1);
    rig.windows.windows.append(window(QStringLiteral("2")));
    rig.windows.onAppsChange();
    EXPECT_EQ(reported.size(), 2);
    EXPECT_EQ(model->minimized().size(), 2);

    // The provider may call after the model is gone.
    const std::function<void()> late = rig.windows.onAppsChange;
    model.reset();
    const int calls = rig.windows.minimizedWindowsCalls;
    late();
    EXPECT_EQ(rig.windows.minimizedWindowsCalls, calls);
}

TEST_F(DockModelTest, MinimizedWindowsTurnedOffEmptyTheListWithoutTheCallback)
{
    allowMinimizedWindows();
    rig.windows.windows = {window(QStringLiteral("1"))};
    auto model = rig.makeModel();
    int reports = 0;
    model->callbacks().onMinimizedChange = [&](const QList<MinimizedWindow> &) { ++reports; };
    model->refreshMinimizedWindows();
    ASSERT_EQ(reports, 1);

    rig.guide.setShowsMinimizedWindows(false);
    QSignalSpy minimizedChanged(model.get(), &DockModel::minimizedChanged);
    model->refreshMinimizedWindows();
    EXPECT_TRUE(model->minimized().isEmpty());
    EXPECT_EQ(minimizedChanged.count(), 1);
    EXPECT_EQ(reports, 1);
}

TEST_F(DockModelTest, MenuCommandsOnPins)
{
    const QString a = QStringLiteral("/apps/a.desktop");
    const QString b = rig.writeEntry(QStringLiteral("org.example.B"), QStringLiteral("Bee"));
    const QString work = QStringLiteral("/home/u/Work");
    auto model = rig.makeModel(
        {{dockRigAppPin(b, QStringLiteral("Bee")), dockRigAppPin(a)}, {dockRigFolderPin(work)}});

    // Keeping a pinned app moves it to the end of the apps.
    model->performMenuCommand(DockMenuCommand::of(DockMenuCommand::Case::KeepInDock),
                              appTile(b, true, false), {});
    ASSERT_EQ(model->pins().apps.size(), 2);
    EXPECT_EQ(model->pins().apps.first().path, a);
    EXPECT_EQ(model->pins().apps.last().path, b);
    EXPECT_EQ(model->pins().apps.last().bundleIdentifier, QStringLiteral("org.example.B"));

    // Removing an unpinned app changes nothing and writes nothing.
    QFile::remove(dockFile());
    model->performMenuCommand(DockMenuCommand::of(DockMenuCommand::Case::RemoveFromDock),
                              appTile(QStringLiteral("/apps/other.desktop"), false, true, 9), {});
    EXPECT_FALSE(QFile::exists(dockFile()));

    // Open in Finder, then a click opens the folder in the file manager; back to a stack.
    int stacks = 0;
    model->callbacks().onOpenStack = [&](const DockTile &, const QRectF &) { ++stacks; };
    model->performMenuCommand(DockMenuCommand::of(DockMenuCommand::Case::OpenInFileManager),
                              folderTile(work, DockFolderDisplay::Stack), {});
    const auto clickFolder = [&] {
        const DockSections tiles = model->sections();
        for (const DockTile &tile : tiles.others) {
            if (tile.id == work)
                model->openTile(tile, {});
        }
    };
    clickFolder();
    EXPECT_EQ(rig.workspace.openedURLs, QList<QUrl>{QUrl::fromLocalFile(work)});
    EXPECT_EQ(stacks, 0);
    model->performMenuCommand(DockMenuCommand::of(DockMenuCommand::Case::OpenAsStack),
                              folderTile(work, DockFolderDisplay::FileManager), {});
    clickFolder();
    EXPECT_EQ(stacks, 1);
    EXPECT_EQ(storedPins(), model->pins());

    model->performMenuCommand(DockMenuCommand::of(DockMenuCommand::Case::RemoveFromDock),
                              folderTile(work, DockFolderDisplay::Stack), {});
    EXPECT_TRUE(model->pins().folders.isEmpty());
}

TEST_F(DockModelTest, MenuCommandsOnAppsAndTheDock)
{
    auto model = rig.makeModel();
    std::optional<DockAppIconStyle> iconStyle;
    QStringList repainted;
    model->callbacks().onSetAppIconStyle = [&](DockAppIconStyle style) { iconStyle = style; };
    model->callbacks().onRepaintIcon = [&](const QString &path) { repainted.append(path); };
    const QString entry = QStringLiteral("/apps/a.desktop");
    const DockTile running = appTile(entry, true, true, 31);
    DockTile noPath = appTile({}, false, false);
    noPath.path.reset();

    using Case = DockMenuCommand::Case;
    for (const Case command :
         {Case::Quit, Case::Hide, Case::ShowInFileManager, Case::RepaintIcon}) {
        model->performMenuCommand(DockMenuCommand::of(command), running, {});
        model->performMenuCommand(DockMenuCommand::of(command), noPath, {});
    }
    EXPECT_EQ(rig.workspace.quitPids, QList<qint32>{31});
    EXPECT_EQ(rig.workspace.hiddenPids, QList<qint32>{31});
    EXPECT_EQ(rig.workspace.revealedPaths, QStringList{entry});
    EXPECT_EQ(repainted, QStringList{entry});

    model->performMenuCommand(DockMenuCommand::setAppIconStyle(DockAppIconStyle::Tinted), running,
                              {});
    EXPECT_EQ(iconStyle, DockAppIconStyle::Tinted);
    model->performMenuCommand(DockMenuCommand::setDockWidth(DockWidth::FitToIcons), running, {});
    EXPECT_EQ(rig.sizes->width(), DockWidth::FitToIcons);

    // Without a path, keeping in the Dock pins nothing.
    model->performMenuCommand(DockMenuCommand::of(Case::KeepInDock), noPath, {});
    EXPECT_EQ(model->pins(), DockPinList{});
}

TEST_F(DockModelTest, SectionsTakeMinimizedWindowsOnlyWhenShownAndTrusted)
{
    rig.windows.windows = {window(QStringLiteral("1"))};
    allowMinimizedWindows();
    auto model = rig.makeModel();
    model->refreshMinimizedWindows();
    const auto hasCollection = [&] {
        const DockSections tiles = model->sections();
        return std::any_of(tiles.others.begin(), tiles.others.end(),
                           [](const DockTile &tile) { return tile.id == DockTile::minimizedID(); });
    };
    EXPECT_TRUE(hasCollection());

    // Trust lost: the stored list stays until the next refresh, but the tiles drop it now.
    rig.guide.setIsTrusted(false);
    EXPECT_EQ(model->minimized().size(), 1);
    EXPECT_FALSE(hasCollection());
}

TEST_F(DockModelTest, SectionsFollowTheWorldsMinimizedStyleOverTheSettings)
{
    rig.windows.windows = {window(QStringLiteral("1"))};
    allowMinimizedWindows();
    auto model = rig.makeModel();
    model->refreshMinimizedWindows();
    const auto ids = [&] {
        QStringList out;
        for (const DockTile &tile : model->sections().others)
            out.append(tile.id);
        return out;
    };

    EXPECT_TRUE(ids().contains(DockTile::minimizedID()));
    rig.sizes->changeMinimizedStyle(MinimizedWindowsStyle::SeparateCards);
    EXPECT_TRUE(ids().contains(QStringLiteral("window-1")));
    model->callbacks().worldMinimizedStyle = [] { return MinimizedWindowsStyle::Collected; };
    EXPECT_TRUE(ids().contains(DockTile::minimizedID()));
    EXPECT_FALSE(ids().contains(QStringLiteral("window-1")));
}

TEST_F(DockModelTest, SectionsLeaveBrivelOutUnlessTheSettingsShowIt)
{
    const DockContents::HiddenApp &self = DockContents::application();
    rig.running.setApps(
        {RunningApp{99, self.bundleIdentifier, self.bundlePath, QStringLiteral("Brivel"), 1}});
    auto preview = rig.makeModel({}, false);
    EXPECT_TRUE(preview->sections().apps.isEmpty());

    auto model = rig.makeModel();
    EXPECT_TRUE(model->sections().apps.isEmpty());
    rig.sizes->changeShowsBrivel(true);
    EXPECT_EQ(model->sections().apps.size(), 1);
}

TEST_F(DockModelTest, ACleanShowcaseShelfHidesTheSystemStacks)
{
    auto model = rig.makeModel();
    const auto hasDownloads = [&] {
        const DockSections tiles = model->sections();
        return std::any_of(tiles.others.begin(), tiles.others.end(),
                           [](const DockTile &tile) { return tile.id == DockTile::downloadsID(); });
    };
    EXPECT_TRUE(hasDownloads()); // a clean shelf counts only in showcase
    model->callbacks().worldDockSize = [] {
        return std::optional<QString>(QStringLiteral("showcase"));
    };
    EXPECT_FALSE(hasDownloads()); // settings' clean shelf, on by default
    model->callbacks().worldCleanShelf = [] { return std::optional<bool>(false); };
    EXPECT_TRUE(hasDownloads());
}

} // namespace
} // namespace brivel
