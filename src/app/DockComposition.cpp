// SPDX-License-Identifier: MIT
#include "app/DockComposition.h"

#include "app/takeover/SystemTakeover.h"
#include "dock/model/DockModel.h"
#include "dock/model/DockPinStore.h"
#include "dock/model/DockReservation.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/services/RunningAppsMonitor.h"
#include "desktop/items/SystemFinderTrash.h"
#include "desktop/items/WorkspaceTrasher.h"
#include "dock/services/AlertTrashPrompts.h"
#include "dock/services/ClientWindowThumbnails.h"
#include "dock/services/EwmhMinimizedWindows.h"
#include "dock/services/WindowThumbnailSettings.h"
#include "dock/services/WindowThumbnails.h"
#include "dock/services/FinderTrashCounter.h"
#include "dock/services/TrashEmptier.h"
#include "dock/services/TrashMonitor.h"
#include "dock/services/TrashObjects.h"
#include "dock/shelf/DockLightSettings.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "dock/view/DockIconProvider.h"
#include "dock/window/BrivelDockController.h"
#include "dock/window/DockWindowController.h"
#include "foundation/AppFolders.h"
#include "foundation/Sleeper.h"
#include "platform/appledock/AppleDockMinimizedReading.h"
#include "platform/capture/ScreenCaptureAccessing.h"
#include "platform/mounts/ProcMountEvents.h"
#include "platform/screens/SystemScreenSource.h"
#include "platform/trash/FreedesktopTrash.h"
#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/SystemWorkspace.h"
#include "platform/x11/X11ClientWindows.h"
#include "platform/x11/X11GlobalMouseMonitor.h"
#include "platform/x11/X11RunningApplications.h"
#include "platform/x11/X11WindowList.h"
#include "platform/x11/X11WorkspaceEvents.h"
#include "symbols/AppIconResolver.h"
#include "symbols/AppSymbolStore.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace brivel {

struct DockComposition::Parts
{
    explicit Parts(const Shared &shared)
        : shared(shared)
        , pinStore(QDir(appSupportFolder()).filePath(QStringLiteral("dock.json")))
        , sizes(shared.defaults, shared.takeover.dockPreferences())
        , minimized(clientWindows, appleDockMinimized)
        , guide(minimized, shared.defaults)
        , lightSettings(shared.defaults)
        , thumbnailSettings(shared.defaults, captureAccess)
        , thumbnailCapturer(clientWindows)
        , thumbnails(thumbnailSettings, thumbnailCapturer)
    {
    }

    Shared shared;
    SystemWorkspace workspace;
    AppIconResolver appIcons;
    DockPinStore pinStore;
    DockSizeSettings sizes;
    X11ClientWindows clientWindows;
    NullAppleDockMinimized appleDockMinimized;
    EwmhMinimizedWindows minimized;
    DockAccessibilityGuide guide;
    DockLightSettings lightSettings;
    X11ScreenCaptureAccess captureAccess;
    WindowThumbnailSettings thumbnailSettings;
    ClientWindowThumbnails thumbnailCapturer;
    WindowThumbnails thumbnails;
    DockReservation reservation;
    SystemScreenSource screens;
    X11WindowList windowList;
    X11WorkspaceEvents workspaceEvents;
    X11GlobalMouseMonitor mouse;
    X11GlobalMouseMonitor fanInput; // the fan's own: it watches moves and keys too
    TimerSleeper sleeper;
    ProcMountEvents mounts;
    X11RunningApplications applications;
    RunningAppsMonitor running{&applications, std::make_shared<TimerSleeper>()};
    // The file manager's stand-in on the user's own Trash, its warning kept in the host domains.
    std::shared_ptr<FreedesktopTrash> finder
        = std::make_shared<FreedesktopTrash>(QString(), &shared.domains);
    std::unique_ptr<TrashMonitor> trashMonitor;
    std::unique_ptr<TrashEmptier> trashEmptier;
    TrashObjects trashObjects{{AppSymbolStore::defaultRoot(), nullptr, nullptr, nullptr}};
    std::unique_ptr<BrivelDockController> controller;
};

DockComposition::DockComposition(const Shared &shared)
    : d(std::make_unique<Parts>(shared))
{
    Parts *parts = d.get();
    TrashMonitor::Dependencies trash;
    trash.trashFolder = TrashInspector::userTrashFolder();
    trash.otherWatchedFolders = {TrashInspector::userTrashInfoFolder()};
    trash.inspector = std::make_shared<TrashInspector>(trash.trashFolder);
    trash.counter = std::make_shared<FinderTrashCounter>(parts->finder);
    trash.screens = &parts->screens;
    trash.mounts = &parts->mounts;
    trash.applications = &parts->applications;
    if (const std::optional<DesktopEntry> folders = DesktopEntry::defaultFor(QStringLiteral("inode/directory")))
        trash.fileManagerID = folders->id;
    parts->trashMonitor = std::make_unique<TrashMonitor>(std::move(trash));
    parts->trashEmptier = std::make_unique<TrashEmptier>(TrashEmptier::Dependencies{
        std::make_shared<SystemFinderTrash>(parts->finder), std::make_shared<AlertTrashPrompts>(),
        &shared.defaults, std::make_shared<WorkspaceTrasher>(),
        QFileInfo(TrashInspector::userTrashFolder()).path(),
        [monitor = QPointer<TrashMonitor>(parts->trashMonitor.get())] {
            if (monitor)
                monitor->recheck();
        }});

    BrivelDockController::Dependencies deps;
    deps.systemDock = &shared.takeover.dock();
    deps.systemDockReader = &shared.takeover.dockPreferences();
    deps.pinStore = &parts->pinStore;
    deps.prompter = &shared.prompter;
    deps.defaults = &shared.defaults;
    deps.accessibility = &parts->guide;
    deps.thumbnailSettings = &parts->thumbnailSettings;
    deps.sizes = &parts->sizes;
    deps.running = {[parts] { parts->running.start(); }, [parts] { parts->running.stop(); }};
    deps.trash = {[parts] { parts->trashMonitor->start(); }, [parts] { parts->trashMonitor->stop(); }};
    deps.makeModel = [parts](DockPinList pins, DockOrientation orientation,
                             std::optional<double> systemTileSize) {
        DockModel::Dependencies model;
        model.store = &parts->pinStore;
        model.running = &parts->running;
        model.trash = parts->trashMonitor.get();
        model.windows = &parts->minimized;
        model.thumbnails = &parts->thumbnails;
        model.appearance = &parts->shared.appearance;
        model.guide = &parts->guide;
        model.workspace = &parts->workspace;
        model.icons = std::make_unique<DockIconProvider>(parts->workspace, parts->appIcons);
        model.icons->setTrashObjects(&parts->trashObjects);
        parts->appIcons.setTrashObjects(&parts->trashObjects);
        model.sizes = &parts->sizes;
        model.systemTileSize = systemTileSize;
        auto made = std::make_unique<DockModel>(std::move(pins), orientation, std::move(model));
        made->setLightSettings(&parts->lightSettings);
        made->setTrashEmptier(parts->trashEmptier.get());
        // A full Trash painted meanwhile re-renders the tile.
        QObject::connect(&parts->trashObjects, &TrashObjects::fullChanged, made.get(), &DockModel::changed);
        return made;
    };
    deps.makeWindows = [parts](DockModel &model) -> std::unique_ptr<DockWindowControlling> {
        DockWindowController::Dependencies windows;
        windows.appearance = &parts->shared.appearance;
        windows.reservation = &parts->reservation;
        windows.screens = &parts->screens;
        windows.windowList = &parts->windowList;
        windows.systemDock = &parts->shared.takeover.dockPreferences();
        windows.preferences = &parts->shared.domains;
        windows.sleeper = &parts->sleeper;
        windows.workspaceEvents = &parts->workspaceEvents;
        windows.mouseMonitor = &parts->mouse;
        windows.fanMonitor = &parts->fanInput;
        return std::make_unique<DockWindowController>(model, windows);
    };
    d->controller = std::make_unique<BrivelDockController>(std::move(deps));
}

DockComposition::~DockComposition()
{
    // The Dock's windows and model go before the sources they read.
    d->controller.reset();
    d->trashMonitor->stop();
    d->running.stop();
}

BrivelDockController &DockComposition::controller()
{
    return *d->controller;
}

} // namespace brivel
