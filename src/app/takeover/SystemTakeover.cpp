// SPDX-License-Identifier: MIT
#include "app/takeover/SystemTakeover.h"

#include "app/AppComposition.h"
#include "foundation/UserDefaults.h"

namespace brivel {

SystemTakeover::SystemTakeover(PreferenceDomains &domains, UserDefaults &defaults)
    : m_defaults(defaults)
    , m_dockPreferences(domains)
    , m_finderPreferences(domains)
    , m_dock(std::make_unique<SystemDockController>(m_dockPreferences, m_dockRelauncher,
                                                    SystemDockRecordStore(defaults)))
    , m_finder(std::make_unique<FinderDesktopController>(m_finderPreferences, m_finderRelauncher,
                                                         FinderDesktopRecordStore(defaults)))
{
}

SystemTakeover::~SystemTakeover() = default;

void SystemTakeover::keepRestoreAgentCurrent(RestoreHelperService &service)
{
    UserDefaults *defaults = &m_defaults;
    const auto update = [defaults, &service] { AppComposition::finderHiddenChanged(*defaults, service); };
    m_dock->setOnHiddenChange(update);
    m_finder->setOnHiddenChange(update);
}

} // namespace brivel
