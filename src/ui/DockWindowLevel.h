// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// The stacking of the Dock's panels. `Dock` is the level of the Dock panel, its edge window
/// and the minimized-windows fan: docks stay above ordinary windows by their window type.
/// `AboveDock` keeps a panel above other docks too (`_NET_WM_STATE_ABOVE`): the Dock panel
/// while it stands in the band of the system's own dock, and the art library's replacement
/// panel.
enum class DockWindowLevel {
    Dock,
    AboveDock
};

} // namespace brivel
