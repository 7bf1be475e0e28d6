// SPDX-License-Identifier: MIT
#pragma once

#include <QSizeF>

#include <optional>

namespace brivel {

/// The tile size in effect and the two layout flags every Dock size follows from. Equal when all
/// three fields are equal.
struct DockMetrics
{
    double tileSize = 48;      // points: the edge of one tile's icon
    bool freestanding = false; // painted objects stand on the shelf; room is added across the Dock
    bool showcase = false;     // the showcase layout is in effect

    friend bool operator==(const DockMetrics &, const DockMetrics &) = default;

    /// The band's thickness without its edges is the tile size × this (evaluated as
    /// 1 + 0.12 + (0.04 + 0.04) in double, so 1.2000000000000002, not 1.2).
    static constexpr double coreFactor = 1 + 0.12 + (0.04 + 0.04);
    /// The icon scale of the natural metrics.
    static constexpr double naturalIconScale = 1.1;

    /// The tile size for a base size (48 when none), clamped to 16…128, times the icon scale
    /// limited to 0.9…1.1, clamped to 16…128 again.
    static double scaledTileSize(std::optional<double> base, double iconScale);

    /// The extra room across the Dock for objects standing on the shelf: 0 unless freestanding;
    /// 0.3 × size, or in showcase 2 × (size × 36/35) − size (never below 0).
    double freestandingRoom() const;
    /// The shelf's core across the Dock: size + 0.12 × size + 2 × (0.04 × size), about 1.2 × size.
    double coreThickness() const;
    /// The pad on each side of the core: 0.04 × size, or a fourteenth of the core in showcase.
    double edgePad() const;
    /// The band's thickness across the Dock: the core with an edge pad on each side plus the
    /// freestanding room.
    double bandThickness() const;
    /// One tile's slot: the tile size along the Dock and the tile size plus the freestanding room
    /// across it (width × height in points).
    QSizeF tileSlotSize(bool isVertical) const;
};

} // namespace brivel
