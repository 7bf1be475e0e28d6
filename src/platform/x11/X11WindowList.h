// SPDX-License-Identifier: MIT
#pragma once

#include "platform/windowlist/WindowListSource.h"

namespace brivel {

/// The window list from the EWMH window manager: `_NET_CLIENT_LIST_STACKING` less hidden
/// (unmapped or `_NET_WM_STATE_HIDDEN`) windows and this app's own; "alpha" from
/// `_NET_WM_WINDOW_OPACITY`; "layer" 0 for `_NET_WM_WINDOW_TYPE` normal, dialog and utility
/// (and for no type, which EWMH reads as normal, or as dialog for a transient). Bounds include
/// the window manager's frame. Reserved areas come from the other clients'
/// `_NET_WM_STRUT_PARTIAL` (or `_NET_WM_STRUT`). X lengths become points by dividing by the
/// primary screen's device pixel ratio. Empty off X11 or without a window manager. Main thread.
class X11WindowList final : public WindowListSource
{
public:
    WindowListReading read() override;
};

} // namespace brivel
