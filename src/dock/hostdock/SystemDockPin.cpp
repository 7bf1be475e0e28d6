// SPDX-License-Identifier: MIT
#include "dock/hostdock/SystemDockPin.h"

#include "foundation/Logging.h"
#include "platform/hostdesktop/HostDockLaunchers.h"
#include "platform/workspace/DesktopEntry.h"

namespace brivel::SystemDockPin {
namespace {

// The entry's own desktop-file id is what a dock names it by; an entry that cannot be read is
// known by the bundle identifier, which is its file's name.
HostLauncher launcherOf(const QString &appPath, const QString &bundleIdentifier)
{
    const std::optional<DesktopEntry> entry = DesktopEntry::read(appPath);
    return HostLauncher{appPath, entry ? entry->id : bundleIdentifier};
}

} // namespace

bool pinInSystemDock(HostDockLaunchers &launchers, const QString &appPath,
                     const QString &bundleIdentifier)
{
    if (!launchers.isFound()) {
        qCInfo(lcDock).noquote() << QStringLiteral(
            "Found no dock list to pin Brivel in (Plank's dock items or GNOME's favourite apps); "
            "Brivel was not pinned");
        return false;
    }
    switch (launchers.pin(launcherOf(appPath, bundleIdentifier))) {
    case HostDockLaunchers::Change::Written:
        qCInfo(lcDock).noquote()
            << QStringLiteral("Pinned Brivel in the desktop's own dock: %1").arg(launchers.name());
        return true;
    case HostDockLaunchers::Change::Unchanged:
        qCInfo(lcDock).noquote()
            << QStringLiteral("Brivel is already pinned in %1").arg(launchers.name());
        return false;
    case HostDockLaunchers::Change::Failed:
        qCWarning(lcDock).noquote()
            << QStringLiteral("Could not pin Brivel in %1").arg(launchers.name());
        return false;
    }
    return false;
}

void repointSystemDockTile(HostDockLaunchers &launchers, const QString &appPath,
                           const QString &bundleIdentifier)
{
    switch (launchers.repoint(launcherOf(appPath, bundleIdentifier))) {
    case HostDockLaunchers::Change::Written:
        qCInfo(lcDock).noquote() << QStringLiteral(
                                        "Pointed Brivel's launcher in %1 at its new place")
                                        .arg(launchers.name());
        break;
    case HostDockLaunchers::Change::Failed:
        qCWarning(lcDock).noquote()
            << QStringLiteral("Could not point Brivel's launcher in %1 at its new place")
                   .arg(launchers.name());
        break;
    case HostDockLaunchers::Change::Unchanged:
        break;
    }
}

void removeFromSystemDock(HostDockLaunchers &launchers, const QString &appPath,
                          const QString &bundleIdentifier)
{
    switch (launchers.remove(launcherOf(appPath, bundleIdentifier))) {
    case HostDockLaunchers::Change::Written:
        qCInfo(lcDock).noquote() << QStringLiteral(
            "Took Brivel's launcher out of the desktop's dock");
        break;
    case HostDockLaunchers::Change::Failed:
        qCWarning(lcDock).noquote()
            << QStringLiteral("Could not take Brivel's launcher out of the desktop's dock");
        break;
    case HostDockLaunchers::Change::Unchanged:
        break;
    }
}

} // namespace brivel::SystemDockPin
