// SPDX-License-Identifier: MIT
#include "app/DockComposition.h"

#include "app/AppComposition.h"
#include "ui/AlertNoticePresenter.h"
#include "ui/AlertPermissionExplainer.h"
#include "app/takeover/SystemTakeover.h"
#include "desktop/items/SystemFileManagerTrash.h"
#include "dock/model/DockModel.h"
#include "dock/model/DockPinStore.h"
#include "ui/DockReservation.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/services/ClientWindowThumbnails.h"
#include "dock/services/EwmhMinimizedWindows.h"
#include "dock/services/RunningAppsMonitor.h"
#include "dock/services/TrashEmptier.h"
#include "dock/services/TrashMonitor.h"
#include "symbols/TrashObjects.h"
#include "dock/shelf/DockLightSettings.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "dock/view/DockHostingView.h"
#include "dock/view/DockIconProvider.h"
#include "dock/view/DockRootView.h"
#include "dock/window/BrivelDockController.h"
#include "dock/window/DockWindowController.h"
#include "engine/theme/ThemeController.h"
#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "foundation/Sleeper.h"
#include "living/LivingPowerMonitor.h"
#include "platform/capture/ScreenCaptureAccessing.h"
#include "platform/mounts/ProcMountEvents.h"
#include "platform/screens/SystemScreenSource.h"
#include "platform/trash/FreedesktopTrash.h"
#include "platform/workspace/SystemWorkspace.h"
#include "platform/x11/X11ClientWindows.h"
#include "platform/x11/X11GlobalMouseMonitor.h"
#include "platform/x11/X11RunningApplications.h"
#include "platform/x11/X11WindowList.h"
#include "platform/x11/X11WorkspaceEvents.h"
#include "symbols/AppIconResolver.h"
#include "symbols/AppSymbolStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace brivel {

namespace {

// The Dock's windows, whose view (made anew each time they come up) gets the system's power and
// motion state when it appears and whenever the state changes.
class PowerFollowingDockWindows final : public DockWindowControlling
{
public:
    PowerFollowingDockWindows(std::unique_ptr<DockWindowController> windows,
                              LivingPowerMonitor &power)
        : m_windows(std::move(windows))
        , m_power(&power)
    {
        QObject::connect(&power, &LivingPowerMonitor::stateChanged, m_windows.get(),
                         [this](const LivingSystemState &) { applyState(); });
    }

    DockVisibilityMode mode() const override { return m_windows->mode(); }
    void setMode(DockVisibilityMode mode) override { m_windows->setMode(mode); }
    void setMode(DockVisibilityMode mode, bool animated) override
    {
        m_windows->setMode(mode, animated);
    }
    void on() override
    {
        m_windows->on();
        applyState();
    }
    void off() override { m_windows->off(); }

private:
    void applyState()
    {
        const DockHostingView *hosting = m_windows->hostingView();
        DockRootView *root = hosting ? hosting->rootView() : nullptr;
        if (!root || !m_power)
            return;
        root->setSystemState(m_power->state());
        root->setReduceMotion(m_power->state().reducesMotion);
    }

    std::unique_ptr<DockWindowController> m_windows; // its connection to the monitor dies with it
    QPointer<LivingPowerMonitor> m_power;
};

} // namespace

struct DockComposition::Parts
{
    explicit Parts(const Shared &shared)
        : shared(shared)
        , pinStore(QDir(appSupportFolder()).filePath(QStringLiteral("dock.json")))
        , minimized(AppComposition::makeMinimizedWindows(clientWindows))
        , thumbnailCapturer(clientWindows)
        , lightSettings(shared.defaults)
    {
        PermissionExplaining *explainer = shared.explainer;
        if (!explainer) {
            ownExplainer = std::make_unique<AlertPermissionExplainer>(lcSafety());
            explainer = ownExplainer.get();
        }
        guards = AppComposition::makeDockGuards({shared.defaults, *minimized, captureAccess,
                                                 thumbnailCapturer,
                                                 shared.takeover.dockPreferences(), *explainer},
                                                &guardsOwner);
        if (!shared.reservation)
            ownReservation = std::make_unique<DockReservation>();
    }

    DockReservation &reservation() const
    {
        return shared.reservation ? *shared.reservation : *ownReservation;
    }

    Shared shared;
    WorldAreas noAreas; // the areas of a Dock that was given none
    SystemWorkspace workspace;
    AppIconResolver ownAppIcons;
    AppIconResolver &appIcons = shared.appIcons ? *shared.appIcons : ownAppIcons;
    DockPinStore pinStore;
    X11ClientWindows clientWindows;
    std::unique_ptr<EwmhMinimizedWindows> minimized;
    X11ScreenCaptureAccess captureAccess;
    ClientWindowThumbnails thumbnailCapturer;
    std::unique_ptr<AlertPermissionExplainer> ownExplainer; // when none is shared
    QObject guardsOwner; // goes before the sources the guards read
    AppComposition::DockGuards guards;
    DockLightSettings lightSettings;
    std::unique_ptr<DockReservation> ownReservation; // when none is shared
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
    std::shared_ptr<FreedesktopTrash> fileManager = std::make_shared<FreedesktopTrash>(
        QString(), &shared.domains);
    std::unique_ptr<TrashMonitor> trashMonitor;
    std::unique_ptr<TrashEmptier> trashEmptier;
    TrashObjects trashObjects{{AppSymbolStore::defaultRoot(), nullptr, nullptr, nullptr}};
    AlertNoticePresenter notices;
    std::unique_ptr<BrivelDockController> controller;
};

DockComposition::DockComposition(const Shared &shared)
    : d(std::make_unique<Parts>(shared))
{
    Parts *parts = d.get();
    parts->trashMonitor = AppComposition::makeTrashMonitor(
        {parts->fileManager, &parts->screens, &parts->mounts, &parts->applications});
    parts->trashEmptier = AppComposition::makeTrashEmptier(
        std::make_shared<SystemFileManagerTrash>(parts->fileManager), shared.defaults,
        AppComposition::recheckTrash(*parts->trashMonitor));

    BrivelDockController::Dependencies deps;
    deps.systemDock = &AppComposition::makeSystemDock(shared.takeover);
    deps.systemDockReader = &shared.takeover.dockPreferences();
    deps.pinStore = &parts->pinStore;
    deps.prompter = &shared.prompter;
    deps.defaults = &shared.defaults;
    deps.accessibility = parts->guards.guide;
    deps.hotKey = shared.hotKey;
    deps.thumbnailSettings = parts->guards.thumbnailSettings;
    deps.sizes = parts->guards.sizes;
    deps.running = {[parts] { parts->running.start(); }, [parts] { parts->running.stop(); }};
    deps.trash = {[parts] { parts->trashMonitor->start(); },
                  [parts] { parts->trashMonitor->stop(); }};
    deps.makeModel = [parts](DockPinList pins, DockOrientation orientation,
                             std::optional<double> systemTileSize) {
        DockModel::Dependencies model;
        model.store = &parts->pinStore;
        model.running = &parts->running;
        model.trash = parts->trashMonitor.get();
        model.windows = parts->minimized.get();
        model.thumbnails = parts->guards.thumbnails;
        model.appearance = &parts->shared.appearance;
        model.guide = parts->guards.guide;
        model.workspace = &parts->workspace;
        model.icons = std::make_unique<DockIconProvider>(parts->workspace, parts->appIcons);
        model.icons->setTrashObjects(&parts->trashObjects);
        parts->appIcons.setTrashObjects(&parts->trashObjects);
        model.sizes = parts->guards.sizes;
        model.systemTileSize = systemTileSize;
        auto made = std::make_unique<DockModel>(std::move(pins), orientation, std::move(model));
        made->setLightSettings(&parts->lightSettings);
        made->setTrashEmptier(parts->trashEmptier.get());
        // A full Trash painted meanwhile re-renders the tile.
        QObject::connect(&parts->trashObjects, &TrashObjects::fullChanged, made.get(),
                         &DockModel::changed);
        // The guide's answer may show or hide the minimized windows.
        parts->guards.guide->setOnChange([weakModel = QPointer(made.get())] {
            if (weakModel)
                weakModel->refreshMinimizedWindows();
        });
        // A launch that fails is told as the desktop tells a file that cannot be opened.
        made->callbacks().onOpenFailed = [parts](const QString &name, const QString &reason) {
            parts->notices.present(QStringLiteral("Can’t open “%1”").arg(name), reason);
        };
        // Told as a wish whose paintings could not be kept is, once the drop or the menu that
        // changed the Dock has ended.
        made->callbacks().onPinsNotSaved = [parts](const QString &reason) {
            QTimer::singleShot(0, QCoreApplication::instance(), [parts, reason] {
                parts->notices.present(
                    QStringLiteral("The Dock couldn’t be saved"),
                    QStringLiteral("This computer couldn’t keep the change to the Dock (%1): it "
                                   "shows until Brivel quits.")
                        .arg(reason));
            });
        };
        if (ThemeController *themes = parts->shared.themes) {
            const QPointer<ThemeController> weakThemes = themes;
            DockModel::Callbacks &callbacks = made->callbacks();
            callbacks.onSetAppIconStyle = [weakThemes](DockAppIconStyle style) {
                if (weakThemes)
                    weakThemes->setDockAppIconStyle(style);
            };
            WorldAreas &areas = parts->shared.areas ? *parts->shared.areas : parts->noAreas;
            callbacks.onRepaintIcon = [symbols = areas.appSymbols, parts](const QString &path) {
                AppComposition::repaintAppSymbol(symbols, parts->appIcons.paintedApp(path),
                                                 AppSymbolCoordinator::RepaintSource::DockMenu);
            };
            AppComposition::wireDockToThemes(*made, *themes, areas, parts->shared.badges);
        } else {
            made->setBadges(parts->shared.badges);
        }
        return made;
    };
    deps.makeWindows = [parts](DockModel &model) -> std::unique_ptr<DockWindowControlling> {
        std::unique_ptr<DockWindowController> windows = AppComposition::makeDockWindows(
            model, parts->shared.appearance, parts->reservation(),
            {&parts->screens, &parts->windowList, &parts->shared.takeover.dockPreferences(),
             &parts->sleeper, &parts->workspaceEvents, &parts->mouse, &parts->fanInput});
        if (!parts->shared.power)
            return windows;
        return std::make_unique<PowerFollowingDockWindows>(std::move(windows),
                                                           *parts->shared.power);
    };
    d->controller = std::make_unique<BrivelDockController>(std::move(deps));

    if (shared.themes) {
        AppComposition::wireNewWorld(*shared.themes, *parts->guards.sizes, parts->screens);
        // Before the start's first look is made, which the Dock's first frames are drawn in.
        AppComposition::wireDockGlobals(*parts->guards.sizes, *shared.themes);
    }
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

DockSizeSettings &DockComposition::sizes()
{
    return *d->guards.sizes;
}

} // namespace brivel
