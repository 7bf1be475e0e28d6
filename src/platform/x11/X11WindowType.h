// SPDX-License-Identifier: MIT
#pragma once

class QWindow;

namespace brivel {

/// EWMH window types that Qt's window flags cannot ask for.
namespace X11WindowType {

/// Makes `window`'s `_NET_WM_WINDOW_TYPE` exactly `_NET_WM_WINDOW_TYPE_NOTIFICATION`, which
/// window managers keep on top, undecorated and out of the focus chain. Creates the native window
/// when needed; call before the first show, and again after any change of the window's flags (Qt
/// writes its own type then). False, doing nothing, when the app does not run on X11.
bool setNotification(QWindow &window);

} // namespace X11WindowType

} // namespace brivel
