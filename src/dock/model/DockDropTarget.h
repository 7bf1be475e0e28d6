// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockDropAction.h"

#include <optional>

namespace brivel {

/// What a point over the Dock targets: the action a drop there would take and the tile to
/// highlight meanwhile (only for opening with an app and for the Trash).
struct DockDropTarget
{
    DockDropAction action;
    std::optional<QString> highlightTileID;

    friend bool operator==(const DockDropTarget &, const DockDropTarget &) = default;
};

} // namespace brivel
