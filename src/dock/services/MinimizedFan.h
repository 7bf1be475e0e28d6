// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPointF>

namespace brivel::MinimizedFan {

/// Where one card of the minimized-windows fan stands: its centre's offset from the fan's base
/// point (y grows downward) and its rotation.
struct Placement
{
    QPointF center;
    double degrees = 0;

    friend bool operator==(const Placement &, const Placement &) = default;
};

/// The room a row of cards needs around its base point.
struct Extent
{
    double halfWidth = 0;
    double height = 0;

    friend bool operator==(const Extent &, const Extent &) = default;
};

/// The most cards the fan shows; more windows add one slot for the overflow chip.
inline constexpr int kMaximumCards = 4;

/// `count` cards of side `card` in one straight row centred on the base point, 1.08 cards
/// apart, half a card + 12 % of a card + 30 pt above it, unrotated. Empty for a count below 1
/// or a side not above 0.
QList<Placement> placements(int count, double card);
/// Half a card's diagonal around the farthest centre, sideways and upwards; 0 without cards.
Extent extent(const QList<Placement> &placements, double card);
/// The slots for `windowCount` windows: at most four cards, plus the chip when there are more.
int slotCount(int windowCount);

} // namespace brivel::MinimizedFan
