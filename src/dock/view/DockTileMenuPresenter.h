// SPDX-License-Identifier: MIT
#pragma once

#include "dock/view/DockTileState.h"

class QWidget;

namespace brivel {

/// The presenter a tile state opens its context menu through: the tile's DockTileMenu popped up
/// at the pointer, deleting itself when it closes. `parent` (may be null) owns the menus while
/// they are open; a parent gone by then leaves them top-level. Main thread.
DockTileState::MenuPresenter dockTileMenuPresenter(QWidget *parent = nullptr);

} // namespace brivel
