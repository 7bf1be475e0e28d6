// SPDX-License-Identifier: MIT
#pragma once

#include "platform/hostdesktop/HostTakeover.h"

#include <QDBusConnection>
#include <QStringList>

namespace brivel {

/// What runs in this session: the names on its session bus, the desktops XDG_CURRENT_DESKTOP
/// names, and the programs of this user that share the session's bus. Brivel takes over only
/// what runs, never what is merely installed.
struct HostDesktopSession
{
    QStringList busNames;
    QStringList currentDesktops;
    QStringList programs; // process names (as /proc/<pid>/comm gives them)

    /// True when `busName` is on the bus or a process named `program` runs.
    bool runs(const QString &busName, const QString &program) const;

    /// The session as it is now: `bus`'s names, the environment, and /proc.
    static HostDesktopSession current(const QDBusConnection &bus = QDBusConnection::sessionBus());
};

/// Where the values Brivel takes over really live in the session's desktop.
namespace HostDesktop {

/// The desktop's own dock or panels, hidden while Brivel's Dock is on: Plank's docks (hide-mode
/// "auto", unhide-delay 1000 s), Dash to Dock / the Ubuntu Dock (auto-hide, not fixed, no
/// intellihide), Xfce's panels (always hidden) and MATE's panels (auto-hide). Empty when none
/// runs.
HostTakeoverPlan dockPlan(const HostDesktopSession &session, HostSettings &settings);

/// The file manager's desktop icons, off while Brivel's desktop shows the Desktop folder:
/// xfdesktop's (icon style none), Nemo's and Caja's (show-desktop-icons false). Empty when none
/// runs.
HostTakeoverPlan iconsPlan(const HostDesktopSession &session, HostSettings &settings);

} // namespace HostDesktop
} // namespace brivel
