// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/filemanager/FileManagerDesktopController.h"
#include "dock/hostdock/HostDockReading.h"
#include "dock/hostdock/SystemDockController.h"
#include "foundation/ProgramRelauncher.h"
#include "platform/hostdesktop/HostDesktop.h"
#include "platform/hostdesktop/HostDockLaunchers.h"
#include "shortcuts/DesktopShortcuts.h"

#include <memory>

namespace brivel {

class RestoreHelperService;
class Preferences;

/// The objects that hide the system dock and the file manager's desktop icons and give them back,
/// built together on one set of preference domains and user defaults (which must outlive them).
/// Used by the running app and by the restore-only mode alike.
///
/// Where the session's desktop has a dock, panels or desktop icons of its own, those are what is
/// taken over (through their own settings services); where nothing is found nothing is. When the
/// user defaults' file was lost, both records are kept as damaged: the way back to the desktop's
/// defaults.
class SystemTakeover
{
public:
    /// On the session's own settings services and what runs in the session now.
    explicit SystemTakeover(Preferences &defaults);
    /// On `hostSettings` and what `session` says runs (tests hand in their own).
    SystemTakeover(Preferences &defaults, std::unique_ptr<HostSettings> hostSettings,
                   const HostDesktopSession &session);
    ~SystemTakeover();

    SystemDockController &dock() { return *m_dock; }
    FileManagerDesktopController &fileManager() { return *m_fileManager; }
    /// The dock the Brivel Dock stands in for, as it reads it: the session desktop's own where
    /// one runs, else none.
    SystemDockReading &dockPreferences() { return *m_dockReading; }
    /// The list of launchers the session's own dock keeps, where Brivel pins its own launcher.
    HostDockLaunchers &dockLaunchers() { return *m_dockLaunchers; }
    const ProgramRelauncher &dockRelauncher() const { return m_dockRelauncher; }
    const ProgramRelauncher &fileManagerRelauncher() const { return m_fileManagerRelauncher; }
    /// What was found of the session desktop's own dock and desktop icons; an empty plan when
    /// nothing was (then the stand-ins apply). The names are for texts a user reads.
    const HostTakeoverPlan &hostDockPlan() const { return m_dockHost->plan(); }
    const HostTakeoverPlan &hostIconsPlan() const { return m_iconsHost->plan(); }
    /// The desktop's own Show Desktop shortcut that revealing the desktop presses ("GNOME's Show
    /// Desktop shortcut"); empty when none was found or it is bound to no key Brivel can press.
    const QString &hostShortcutName() const { return m_hostShortcutName; }
    /// The session desktop's own shortcuts, which the global shortcuts leave to it.
    DesktopShortcuts &desktopShortcuts() { return *m_desktopShortcuts; }

    /// Keeps the restore agent registered exactly while either controller has something hidden:
    /// both controllers' hidden-state actions bring `service` (which must outlive this) up to date.
    void keepRestoreAgentCurrent(RestoreHelperService &service);

private:
    static void keepWayBackOfLostRecords(Preferences &defaults);

    Preferences &m_defaults;
    ProgramRelauncher m_dockRelauncher = ProgramRelauncher::dock();
    ProgramRelauncher m_fileManagerRelauncher = ProgramRelauncher::fileManager();
    std::unique_ptr<HostSettings> m_hostSettings;
    std::unique_ptr<HostTakeover> m_dockHost;
    std::unique_ptr<HostTakeover> m_iconsHost;
    std::unique_ptr<HostDockReading> m_dockReading;
    std::unique_ptr<HostDockLaunchers> m_dockLaunchers;
    QString m_hostShortcutName;
    std::unique_ptr<DesktopShortcuts> m_desktopShortcuts;
    std::unique_ptr<SystemDockController> m_dock;
    std::unique_ptr<FileManagerDesktopController> m_fileManager;
};

} // namespace brivel
