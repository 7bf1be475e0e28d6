// SPDX-License-Identifier: MIT
#pragma once

#include "platform/hostdesktop/HostTakeover.h"
#include "platform/workspace/DesktopEntry.h"

#include <QDBusConnection>
#include <QStringList>

#include <sys/types.h>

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
    /// The ids of this user's processes named `program` that share the session's bus.
    static QList<pid_t> processes(const QString &program);
};

/// The desktop's own Show Desktop shortcut, which Brivel presses and never changes: a name a
/// user reads ("GNOME's Show Desktop shortcut"), the settings it was read from, exactly as they
/// are (value, set or default), and the key combinations bound to it as GTK accelerators
/// ("<Super>d", "<Primary><Alt>d"). No accelerators: the user switched the shortcut off.
struct HostShortcut
{
    QString name;
    QList<HostSettingRecord> readFrom;
    QStringList accelerators;
};

/// What the desktop's own dock shows, for the Brivel Dock to start where and how the user had
/// theirs: its launchers in its order, the screen edge it sits on ("bottom", "left", "right",
/// "top"), its icon size in pixels and whether it hides by itself. A value the dock does not
/// have, or that holds what Brivel writes to hide it, is left out.
struct HostDockLayout
{
    QString name; // "Plank", for log lines
    QList<DesktopEntry> launchers;
    std::optional<QString> edge;
    std::optional<int> iconSize;
    std::optional<bool> autohide;
};

/// A key press as stored shortcuts keep them.
struct HostKeyPress
{
    quint16 macKeyCode = 0;
    quint64 quartzFlags = 0;

    friend bool operator==(const HostKeyPress &, const HostKeyPress &) = default;
};

/// One key binding the session's desktop acts on: what a user reads of it ("GNOME's “Lock
/// screen” shortcut") and its GTK accelerator ("<Super>l").
struct HostKeyBinding
{
    QString name;
    QString accelerator;

    friend bool operator==(const HostKeyBinding &, const HostKeyBinding &) = default;
};

/// Where the values Brivel takes over really live in the session's desktop.
namespace HostDesktop {

/// The desktop's own dock or panels, hidden while Brivel's Dock is on: Plank's docks (hide-mode
/// "auto", unhide-delay 1000 s), Dash to Dock / the Ubuntu Dock (auto-hide, not fixed, no
/// intellihide), Xfce's panels (always hidden), MATE's panels (auto-hide) and Cinnamon's panels
/// (auto-hide, the wait before one comes back 1000 s). Empty when none runs.
HostTakeoverPlan dockPlan(const HostDesktopSession &session, HostSettings &settings);

/// The file manager's desktop icons, off while Brivel's desktop shows the Desktop folder:
/// xfdesktop's (icon style none), Nemo's and Caja's (show-desktop-icons false), GNOME's
/// desktop-icons extension (out of the Shell's enabled list, into its disabled one) and
/// PCManFM-Qt's desktop (off for its run). Empty when none runs.
HostTakeoverPlan iconsPlan(const HostDesktopSession &session, HostSettings &settings);

/// What a run whose record is lost may have left off of the desktop's icons, to give the
/// desktop's defaults back to: `iconsPlan` where it finds a program drawing them; else what went
/// off with Brivel's values and ended or stays off with them: Caja in a MATE session (its key
/// off, Caja not running), GNOME's desktop-icons extension (disabled, not enabled, not running),
/// PCManFM-Qt in an LXQt session (its desktop off, or not running: its "lxqt" profile).
HostTakeoverPlan iconsLostRecordPlan(const HostDesktopSession &session, HostSettings &settings);

/// The dock `dockPlan` takes over, as the user set it up: Plank's first enabled dock (its
/// launchers' files in its "dock-items" order), GNOME's favourites with Dash to Dock's position,
/// size and auto-hide where it is installed, Xfce's panels' launcher plugins and MATE's panels'
/// launchers (panels in order, launchers by position). None when no such dock runs.
std::optional<HostDockLayout> dockLayout(const HostDesktopSession &session, HostSettings &settings);

/// The name of Plank's first enabled dock ("dock1" where Plank keeps no list of them); none
/// when that name is not a plain one a folder can be named by.
std::optional<QString> plankFirstDock(HostSettings &settings);
/// The folder Plank keeps `dock`'s launcher item files in: "plank/<dock>/launchers" in the
/// user's configuration folder.
QString plankLaunchersFolder(const QString &dock);

/// True when `record` names a setting one of the plans above takes over (its backend, schema or
/// channel, a path or property of the shape those plans make, its key) and, for xfconf and a
/// running program, holds a value of that setting's type. A record read back from storage is
/// given back only then: it could have been changed since it was written.
bool isTakenOver(const HostSettingRecord &record);

/// GNOME's `org.gnome.desktop.wm.keybindings` show-desktop, Cinnamon's own keybinding schema
/// where it is installed (else GNOME's, which Cinnamon then reads), or xfwm4's binding to
/// "show_desktop_key" in xfconf's "xfce4-keyboard-shortcuts" (the user's set, else the default
/// set). None when no such desktop runs or its setting cannot be read.
std::optional<HostShortcut> showDesktopShortcut(const HostDesktopSession &session,
                                                HostSettings &settings);

/// The key bindings of the running desktop that are switched on, each as the program that acts
/// on it keeps it: GNOME Shell's window-manager, Shell and Mutter bindings, with GNOME's media
/// keys and custom shortcuts where its settings daemon handles them; Cinnamon's window-manager
/// (its own schema where installed, else GNOME's), media-key and custom bindings; Metacity's;
/// Marco's window-manager bindings and, where MATE's settings daemon runs, its media keys and
/// custom shortcuts; xfwm4's and xfsettingsd's sets in xfconf's "xfce4-keyboard-shortcuts" (the
/// user's set, else the default one). Empty accelerators and "disabled" are left out. None
/// when no such desktop runs: nothing is read then.
std::optional<QList<HostKeyBinding>> keyBindings(const HostDesktopSession &session,
                                                 HostSettings &settings);

/// A GTK accelerator ("<Primary><Alt>d", "<Super>F11") as the press of that key with its
/// modifiers held: Control (also Primary, Ctrl), Alt (Mod1), Shift, Super (Mod4). None for a
/// key outside the keys a shortcut can be recorded with or another modifier (Hyper, Meta).
std::optional<HostKeyPress> keyPressForAccelerator(const QString &accelerator);

} // namespace HostDesktop
} // namespace brivel
