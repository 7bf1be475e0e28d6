// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

class HostDockLaunchers;

/// Brivel's own launcher in the desktop's own dock, so that the user finds it there whenever
/// that dock shows: pinned after the first-launch welcome, pointed at the app's desktop entry
/// again when the entry moved, taken out by "Uninstall Brivel…". Each is given the app's desktop
/// entry and its bundle identifier (the entry's desktop-file id, used where the entry cannot be
/// read), and works on the list of launchers the session's dock keeps (HostDockLaunchers); where
/// the dock keeps none, nothing is written and the log says so. Main thread.
namespace SystemDockPin {

/// Pins the app; logs what was done, or that no dock keeps a list of launchers. True only when
/// a launcher was written.
bool pinInSystemDock(HostDockLaunchers &launchers, const QString &appPath,
                     const QString &bundleIdentifier);
/// Points the app's existing launcher at `appPath` after the entry moved; does nothing when the
/// dock holds none (a user who took it out does not get it back).
void repointSystemDockTile(HostDockLaunchers &launchers, const QString &appPath,
                           const QString &bundleIdentifier);
/// Takes every launcher of the app out of each dock's list that holds one.
void removeFromSystemDock(HostDockLaunchers &launchers, const QString &appPath,
                          const QString &bundleIdentifier);

} // namespace SystemDockPin
} // namespace brivel
