// SPDX-License-Identifier: MIT
#pragma once

#include <QPainterPath>
#include <QRectF>

namespace brivel {

/// A rectangle with a square notch of `step` × `step` cut from each corner: the blocky outline
/// of pixel-art shelves and frames. A plain value.
struct SteppedRectangle
{
    double step = 0;

    /// The closed twelve-point polygon in `rect`, starting at (minX + s, minY) and running
    /// clockwise on screen: (maxX − s, minY), (maxX − s, minY + s), (maxX, minY + s),
    /// (maxX, maxY − s), (maxX − s, maxY − s), (maxX − s, maxY), (minX + s, maxY),
    /// (minX + s, maxY − s), (minX, maxY − s), (minX, minY + s), (minX + s, minY + s).
    /// The step is not limited: a rectangle narrower than 2 × step gives a self-crossing outline.
    QPainterPath path(const QRectF &rect) const;

    friend bool operator==(const SteppedRectangle &, const SteppedRectangle &) = default;
};

} // namespace brivel
