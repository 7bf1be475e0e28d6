// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/GridSlot.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

/// Where `DesktopGridLayout::place` put the items, keyed by file name. No two names share a slot
/// and every slot is usable. Overflow items, in their given order, are drawn stacked on
/// `overflowSlot` (the grid's last free slot), or not at all when the grid has no free slot.
struct GridAssignment
{
    QHash<QString, GridSlot> slots;
    QStringList overflow;
    std::optional<GridSlot> overflowSlot;

    friend bool operator==(const GridAssignment &, const GridAssignment &) = default;
};

} // namespace brivel
