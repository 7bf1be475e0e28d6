// SPDX-License-Identifier: MIT
#pragma once

#include "platform/x11/X11Strut.h"

#include <optional>

class QWindow;

namespace brivel {

/// EWMH window types, states and struts that Qt's window flags cannot ask for. Each answers
/// false, doing nothing, when the app does not run on X11. Each creates the native window when
/// needed.
namespace X11WindowType {

/// Makes `window`'s `_NET_WM_WINDOW_TYPE` exactly `_NET_WM_WINDOW_TYPE_NOTIFICATION`, which
/// window managers keep on top, undecorated and out of the focus chain. Call before the first
/// show, and again after any change of the window's flags (Qt writes its own type then).
bool setNotification(QWindow &window);

/// Gives `window` the role of a dock panel: `_NET_WM_WINDOW_TYPE` exactly
/// `_NET_WM_WINDOW_TYPE_DOCK` (the window manager places it as asked, undecorated, never
/// focused), on every desktop (`_NET_WM_DESKTOP` 0xFFFFFFFF, sticky), out of task bars and
/// pagers, and `_NET_WM_STATE_ABOVE` when `above` (removed otherwise). Window managers read
/// the type only on map and drop the states on unmap: call before every show, and again after
/// any change of the window's flags. Right after a hide it first waits (briefly) for the window
/// manager to finish the withdrawal, which would otherwise clear the new states.
bool setDock(QWindow &window, bool above);

/// Gives `window` the role of the desktop itself: `_NET_WM_WINDOW_TYPE` exactly
/// `_NET_WM_WINDOW_TYPE_DESKTOP` (window managers keep it below every other window, undecorated,
/// out of the focus cycle), on every desktop (`_NET_WM_DESKTOP` 0xFFFFFFFF, sticky), out of task
/// bars and pagers. Like `setDock`, call before every show.
bool setDesktop(QWindow &window);

/// Adds or removes `_NET_WM_STATE_ABOVE`: asked of the window manager while `window` is
/// mapped, written on the window otherwise.
bool setAbove(QWindow &window, bool above);

/// Sets `window`'s `_NET_WM_STRUT_PARTIAL` (and the older `_NET_WM_STRUT`) to `strut`; an empty
/// strut removes both, giving the space back.
bool setStrut(QWindow &window, const X11Strut &strut);

/// The strut `window` now carries; none when it has none or the app does not run on X11.
std::optional<X11Strut> strut(QWindow &window);

} // namespace X11WindowType

} // namespace brivel
