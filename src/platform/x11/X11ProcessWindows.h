// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QtGlobal>

namespace brivel::X11ProcessWindows {

// The top-level windows of a running process, found as the window manager's clients
// (`_NET_CLIENT_LIST`) whose `_NET_WM_PID` is the pid, driven with EWMH/ICCCM requests to the
// window manager over Qt's X connection. Each answers false (or a null image) when there is no X
// connection, the pid has no window, or the window manager keeps no client list. Main thread.

/// Asks the window manager to activate the process's topmost window.
bool activate(qint32 pid);
/// Asks the window manager to iconify each of the process's windows.
bool iconify(qint32 pid);
/// Asks the window manager to close each of the process's windows (`_NET_CLOSE_WINDOW`); the
/// app decides what closing means. No signal is ever sent.
bool close(qint32 pid);
/// The largest `_NET_WM_ICON` of the process's topmost window that has one, in
/// Format_RGBA8888_Premultiplied; null when none has.
QImage icon(qint32 pid);

} // namespace brivel::X11ProcessWindows
