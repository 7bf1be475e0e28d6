// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "onboarding/launch/LoginItemSettings.h"
#include "app/shell/SystemRestorer.h"
#include "dock/hostdock/SystemDockPin.h"
#include "app/takeover/CrashRestoreHelper.h"
#include "app/takeover/RestoreHelperService.h"
#include "app/takeover/SystemTakeover.h"
#include "dock/hostdock/SystemDockController.h"
#include "desktop/layer/DesktopLayerController.h"
#include "dock/window/BrivelDockController.h"
#include "engine/theme/ThemeController.h"
#include "folders/FileManagerFolderIcons.h"
#include "folders/FileManagerIconsPolicy.h"
#include "foundation/AppFolders.h"
#include "foundation/Error.h"
#include "foundation/Logging.h"
#include "foundation/RealSystemGuard.h"
#include "foundation/Preferences.h"
#include "onboarding/launch/LaunchSetup.h"

#include <QPointer>

namespace brivel::AppComposition {

namespace {

// Parameters by value: the restorer that started the move may be gone when it ends. The Trash
// is the composition's and outlives every restorer.
QCoro::Task<bool> trashBundle(QString bundlePath, Trashing *trash)
{
    QStringList paths;
    paths.append(bundlePath);
    bool movedAny = false;
    try {
        const QMap<QString, QString> moved = co_await recycleToTrash(std::move(paths), *trash);
        movedAny = !moved.isEmpty();
    } catch (...) {
        // The mover logs its own failure; the restorer tells the user.
    }
    co_return movedAny;
}

} // namespace

std::unique_ptr<SystemRestorer> makeRestorer(const RestorerParts &parts, QObject *parent)
{
    SystemTakeover *takeover = &parts.takeover;
    Preferences *defaults = &parts.defaults;
    LoginItemSettings *loginItem = &parts.loginItem;
    RestoreHelperService *restoreAgent = &parts.restoreAgent;

    SystemRestoreSteps restore;
    restore.restoreSystemDock = [takeover, dock = QPointer(parts.dock)] {
        SystemDockController *systemDock = &takeover->dock();
        if (dock) {
            dock->turnOff();
            // The system's dock can be hidden under an earlier run's record while ours is off: the
            // teardown and the restore run whatever turnOff found.
            dock->tearDownDock();
            systemDock = dock->dependencies().systemDock;
        }
        systemDock->restore();
    };
    restore.restoreFileManagerIcons = [takeover, layer = QPointer(parts.desktopLayer)] {
        FileManagerIconsPolicy *policy = layer ? layer->fileManagerIcons() : nullptr;
        if (layer)
            layer->clearShownWorldID();
        if (!policy) {
            takeover->fileManager().restore();
            return;
        }
        // With no world on screen the policy gives the file manager's icons back; asking it keeps
        // the layer's view of the file manager in step with what was done.
        policy->setWorldOnScreen(false);
        policy->update();
    };
    restore.hideDesktopLayer = [defaults, layer = QPointer(parts.desktopLayer)] {
        // Remembered so the layer does not come back by itself at the next launch.
        defaults->remove(QStringLiteral("desktopLayer.userHiddenForWorld"));
        defaults->set(QStringLiteral("desktopLayer.macRestored"), true);
        if (layer)
            layer->setLayerVisible(false);
    };
    restore.restoreFolderIcons = [icons = QPointer(parts.fileManagerIcons)] {
        if (icons)
            icons->restoreAll();
    };

    // A record left after the steps is a setting that could not be given back; the restore
    // agent is then all that can retry it.
    restore.somethingLeftToRestore = [defaults] {
        return CrashRestoreHelper::isRestoreAgentNeeded(*defaults);
    };

    UninstallSteps uninstall;
    uninstall.removeLoginItem = [loginItem] { loginItem->setEnabled(false); };
    uninstall.removeDockTile = [takeover, bundlePath = parts.bundlePath,
                                identifier = parts.bundleIdentifier] {
        SystemDockPin::removeFromSystemDock(takeover->dockLaunchers(), bundlePath, identifier);
    };
    uninstall.removeDesktopShortcut = [setup = QPointer(parts.launchSetup)] {
        if (setup)
            setup->addDesktopShortcut(false);
    };
    uninstall.removeRestoreAgent = [restoreAgent] {
        // A hosted run must not touch the user's real autostart entries.
        if (!isHostedRun())
            updateRestoreAgent(false, *restoreAgent);
    };
    uninstall.trashApp = [bundlePath = parts.bundlePath, trash = &parts.trash] {
        return trashBundle(bundlePath, trash);
    };
    uninstall.quit = parts.quit;

    return std::make_unique<SystemRestorer>(std::move(restore), std::move(uninstall),
                                            parts.prompter, parent);
}

} // namespace brivel::AppComposition
