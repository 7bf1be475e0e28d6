// SPDX-License-Identifier: MIT
#include "app/takeover/SystemTakeover.h"

#include "app/AppComposition.h"
#include "foundation/Preferences.h"
#include "platform/hostdesktop/SystemHostSettings.h"

#include <algorithm>

namespace brivel {

SystemTakeover::SystemTakeover(Preferences &defaults)
    : SystemTakeover(defaults, std::make_unique<SystemHostSettings>(),
                     HostDesktopSession::current())
{
}

SystemTakeover::SystemTakeover(Preferences &defaults, std::unique_ptr<HostSettings> hostSettings,
                               const HostDesktopSession &session)
    : m_defaults(defaults)
    , m_hostSettings(std::move(hostSettings))
{
    keepWayBackOfLostRecords(defaults);
    m_dock = std::make_unique<SystemDockController>(m_dockRelauncher,
                                                    SystemDockRecordStore(defaults));
    m_fileManager = std::make_unique<FileManagerDesktopController>(
        m_fileManagerRelauncher, FileManagerDesktopRecordStore(defaults));
    m_dockHost = std::make_unique<HostTakeover>(*m_hostSettings,
                                                HostDesktop::dockPlan(session, *m_hostSettings));
    m_iconsHost = std::make_unique<HostTakeover>(
        *m_hostSettings, HostDesktop::iconsPlan(session, *m_hostSettings),
        HostDesktop::iconsLostRecordPlan(session, *m_hostSettings));
    m_dockReading = std::make_unique<HostDockReading>(
        HostDesktop::dockLayout(session, *m_hostSettings));
    m_dockLaunchers = std::make_unique<HostDockLaunchers>(*m_hostSettings, session);
    if (const std::optional<HostShortcut> shortcut = HostDesktop::showDesktopShortcut(
            session, *m_hostSettings)) {
        const auto pressable = [](const QString &accelerator) {
            return HostDesktop::keyPressForAccelerator(accelerator).has_value();
        };
        if (std::any_of(shortcut->accelerators.cbegin(), shortcut->accelerators.cend(), pressable))
            m_hostShortcutName = shortcut->name;
    }
    m_desktopShortcuts = std::make_unique<DesktopShortcuts>(*m_hostSettings, session);
    m_dock->setHostTakeover(m_dockHost.get());
    m_fileManager->setHostTakeover(m_iconsHost.get());
}

SystemTakeover::~SystemTakeover() = default;

void SystemTakeover::keepWayBackOfLostRecords(Preferences &defaults)
{
    // The user defaults' file could not be read: whether it held records of hidden settings is
    // lost with it. Each record is kept as damaged, so that what still holds Brivel's values gets
    // the desktop's defaults back and the restore helper stays until that has happened.
    if (!defaults.lostItsFile())
        return;
    SystemDockRecord dock;
    dock.isDamaged = true;
    if (!defaults.contains(SystemDockRecordStore::key()))
        SystemDockRecordStore(defaults).save(dock);
    FileManagerDesktopRecord icons;
    icons.isDamaged = true;
    if (!defaults.contains(FileManagerDesktopRecordStore::RecordKey))
        FileManagerDesktopRecordStore(defaults).save(icons);
}

void SystemTakeover::keepRestoreAgentCurrent(RestoreHelperService &service)
{
    Preferences *defaults = &m_defaults;
    const auto update = [defaults, &service] {
        AppComposition::fileManagerHiddenChanged(*defaults, service);
    };
    m_dock->setOnHiddenChange(update);
    m_fileManager->setOnHiddenChange(update);
}

} // namespace brivel
