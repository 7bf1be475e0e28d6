// SPDX-License-Identifier: MIT
#include "app/DockComposition.h"

#include "app/takeover/SystemTakeover.h"
#include "dock/model/DockModel.h"
#include "dock/model/DockPinStore.h"
#include "dock/model/DockReservation.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/model/FixedDockSources.h"
#include "dock/services/TrashMonitor.h"
#include "dock/shelf/DockLightSettings.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "dock/view/DockIconProvider.h"
#include "dock/window/BrivelDockController.h"
#include "dock/window/DockWindowController.h"
#include "foundation/AppFolders.h"
#include "foundation/Sleeper.h"
#include "platform/screens/SystemScreenSource.h"
#include "platform/workspace/SystemWorkspace.h"
#include "platform/x11/X11GlobalMouseMonitor.h"
#include "platform/x11/X11WindowList.h"
#include "platform/x11/X11WorkspaceEvents.h"
#include "symbols/AppIconResolver.h"

#include <QDir>
#include <QUrl>

namespace brivel {

struct DockComposition::Parts
{
    explicit Parts(const Shared &shared)
        : shared(shared)
        , pinStore(QDir(appSupportFolder()).filePath(QStringLiteral("dock.json")))
        , sizes(shared.defaults, shared.takeover.dockPreferences())
        , sources({}, {}, TrashState::Empty, QUrl::fromLocalFile(TrashInspector::userTrashFolder()))
        , guide(sources.windows(), shared.defaults)
        , lightSettings(shared.defaults)
    {
    }

    Shared shared;
    SystemWorkspace workspace;
    AppIconResolver appIcons;
    DockPinStore pinStore;
    DockSizeSettings sizes;
    FixedDockSources sources;
    DockAccessibilityGuide guide;
    DockLightSettings lightSettings;
    DockReservation reservation;
    SystemScreenSource screens;
    X11WindowList windowList;
    X11WorkspaceEvents workspaceEvents;
    X11GlobalMouseMonitor mouse;
    TimerSleeper sleeper;
    std::unique_ptr<BrivelDockController> controller;
};

DockComposition::DockComposition(const Shared &shared)
    : d(std::make_unique<Parts>(shared))
{
    Parts *parts = d.get();
    BrivelDockController::Dependencies deps;
    deps.systemDock = &shared.takeover.dock();
    deps.systemDockReader = &shared.takeover.dockPreferences();
    deps.pinStore = &parts->pinStore;
    deps.prompter = &shared.prompter;
    deps.defaults = &shared.defaults;
    deps.accessibility = &parts->guide;
    deps.sizes = &parts->sizes;
    deps.makeModel = [parts](DockPinList pins, DockOrientation orientation,
                             std::optional<double> systemTileSize) {
        DockModel::Dependencies model;
        model.store = &parts->pinStore;
        model.running = &parts->sources.running();
        model.trash = &parts->sources.trash();
        model.windows = &parts->sources.windows();
        model.appearance = &parts->shared.appearance;
        model.guide = &parts->guide;
        model.workspace = &parts->workspace;
        model.icons = std::make_unique<DockIconProvider>(parts->workspace, parts->appIcons);
        model.sizes = &parts->sizes;
        model.systemTileSize = systemTileSize;
        auto made = std::make_unique<DockModel>(std::move(pins), orientation, std::move(model));
        made->setLightSettings(&parts->lightSettings);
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
        return std::make_unique<DockWindowController>(model, windows);
    };
    d->controller = std::make_unique<BrivelDockController>(std::move(deps));
}

DockComposition::~DockComposition()
{
    // The Dock's windows and model go before the sources they read.
    d->controller.reset();
}

BrivelDockController &DockComposition::controller()
{
    return *d->controller;
}

} // namespace brivel
