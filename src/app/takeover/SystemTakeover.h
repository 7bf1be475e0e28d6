// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/takeover/FinderDesktopController.h"
#include "dock/takeover/SystemDockController.h"
#include "dock/takeover/SystemDockPreferences.h"
#include "foundation/ProgramRelauncher.h"
#include "desktop/takeover/SystemFinderPreferences.h"

#include <memory>

namespace brivel {

class PreferenceDomains;
class RestoreHelperService;
class UserDefaults;

/// The objects that hide the system Dock and Finder's desktop icons and give them back, built
/// together on one set of preference domains and user defaults (which must outlive them). Used
/// by the running app and by the restore-only mode alike.
class SystemTakeover
{
public:
    SystemTakeover(PreferenceDomains &domains, UserDefaults &defaults);
    ~SystemTakeover();

    SystemDockController &dock() { return *m_dock; }
    FinderDesktopController &finder() { return *m_finder; }
    /// The system Dock's settings as the Brivel Dock reads them.
    SystemDockPreferences &dockPreferences() { return m_dockPreferences; }
    const ProgramRelauncher &dockRelauncher() const { return m_dockRelauncher; }
    const ProgramRelauncher &finderRelauncher() const { return m_finderRelauncher; }

    /// Keeps the restore agent registered exactly while either controller has something hidden:
    /// both controllers' hidden-state actions bring `service` (which must outlive this) up to date.
    void keepRestoreAgentCurrent(RestoreHelperService &service);

private:
    UserDefaults &m_defaults;
    SystemDockPreferences m_dockPreferences;
    ProgramRelauncher m_dockRelauncher = ProgramRelauncher::dock();
    SystemFinderPreferences m_finderPreferences;
    ProgramRelauncher m_finderRelauncher = ProgramRelauncher::finder();
    std::unique_ptr<SystemDockController> m_dock;
    std::unique_ptr<FinderDesktopController> m_finder;
};

} // namespace brivel
