// SPDX-License-Identifier: MIT
#pragma once

#include "platform/showdesktop/ShowDesktopWays.h"

#include <memory>

namespace brivel {

/// The X11 ways to show the desktop, over one connection of its own to $DISPLAY (so they work
/// whatever Qt platform the process runs on): the window manager's `_NET_SHOWING_DESKTOP`,
/// synthetic key presses through XTest, and iconifying the other processes' windows of
/// `_NET_CLIENT_LIST`. Without a display every way answers false. Main thread.
class X11ShowDesktop final
    : public OtherAppsHiding
    , public ShowingDesktopMode
    , public KeyPressPosting
{
    Q_OBJECT
public:
    explicit X11ShowDesktop(QObject *parent = nullptr);
    ~X11ShowDesktop() override;

    /// Whether the connection to the X server is up.
    bool isConnected() const;

    /// False unless the window manager lists `_NET_SHOWING_DESKTOP` in `_NET_SUPPORTED`.
    bool toggleShowingDesktop() override;
    bool leaveShowingDesktop() override;

    bool canPost() const override;
    /// ⌘ is sent as Super, ⌥ as Alt; the function-key flag has no X11 counterpart and is ignored.
    bool post(quint16 keyCode, quint64 modifierFlags) override;

    /// Iconifies the managed windows whose `_NET_WM_PID` is not this process's, leaving out
    /// docks, desktops and windows that are already hidden.
    bool hideOtherApplications() override;
    void unhideApplications() override;

private:
    void requestShowingDesktop(bool showing);
    void drainEvents();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace brivel
