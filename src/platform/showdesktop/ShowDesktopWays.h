// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QtGlobal>

namespace brivel {

/// The window manager's own "show the desktop" mode (EWMH `_NET_SHOWING_DESKTOP`). Main thread.
class ShowingDesktopMode
{
public:
    virtual ~ShowingDesktopMode() = default;

    /// Asks the window manager to switch its showing-desktop mode to the other state. False when
    /// there is no window manager that offers the mode; true once the request was sent.
    virtual bool toggleShowingDesktop() = 0;
    /// Asks the window manager to leave its showing-desktop mode, which hides the ordinary
    /// windows until it ends. False when it is not in that mode or offers none; true once the
    /// request was sent.
    virtual bool leaveShowingDesktop() = 0;
};

/// Sends synthetic key presses into the window system, as if typed. Main thread.
class KeyPressPosting
{
public:
    virtual ~KeyPressPosting() = default;

    /// Whether synthetic key presses can be sent at all (a display with the XTest extension).
    virtual bool canPost() const = 0;
    /// Presses and releases the key with the modifiers held. `keyCode` is a position key code
    /// (see HotKeyShortcut) and `modifierFlags` uses the event-flag bits stored shortcuts keep
    /// (⌃ 0x40000, ⌥ 0x80000, ⇧ 0x20000, ⌘ 0x100000). False when nothing was sent: no display, or
    /// a key or modifier this keyboard cannot produce.
    virtual bool post(quint16 keyCode, quint64 modifierFlags) = 0;
};

/// Hides the windows of every other application and brings them back. Main thread.
class OtherAppsHiding : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Hides every window of the other applications that is shown now. False when the windows
    /// cannot be listed (no display or no window manager); true otherwise, also when there was
    /// nothing to hide.
    virtual bool hideOtherApplications() = 0;
    /// Brings back the windows that hideOtherApplications() hid and that are still hidden;
    /// windows the user had hidden themselves stay hidden.
    virtual void unhideApplications() = 0;

Q_SIGNALS:
    /// A shown window became the active one. `pid` is its process, 0 when the window names none.
    void applicationActivated(qint64 pid);
};

} // namespace brivel
