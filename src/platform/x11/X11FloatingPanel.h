// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

class QWindow;

namespace brivel {

/// Window-manager hints for a floating panel that Qt's window flags cannot ask for. Each answers
/// false, doing nothing, when the app does not run on X11.
namespace X11FloatingPanel {

/// Asks for `window` on every desktop and out of task bars and pagers (`_NET_WM_DESKTOP` all,
/// `_NET_WM_STATE` sticky, skip taskbar, skip pager, added to the states already set). Creates the
/// native window when needed. Window managers drop these on unmap: call before every show.
bool keepOnAllDesktopsOutOfTaskbar(QWindow &window);

/// Asks the window manager to give `window` (mapped) the keyboard focus on behalf of the user
/// input made at `timestamp` (an X server time, e.g. of a hot key press), so that focus-stealing
/// prevention does not keep it behind the window that had the focus before.
bool activate(QWindow &window, quint32 timestamp);

/// True when the app runs on X11 and no compositing manager holds the screen's `_NET_WM_CM_Sn`
/// selection (`X11CompositorWatch`): translucent window areas then show black, not what lies
/// beneath.
bool lacksCompositor();

} // namespace X11FloatingPanel

} // namespace brivel
