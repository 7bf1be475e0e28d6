// SPDX-License-Identifier: MIT
#pragma once

#include "look/DockStyle.h"

#include <QRectF>
#include <QSizeF>

class QPainter;

namespace brivel {

class ShelfCanvas;

/// The mark under (or beside) the tile of a running or launching app: a dot, bar, glow, diamond
/// or pixel in `style`'s `indicatorColor`, sized from the tile size `tileSize`, centred in the
/// slot it is given. Only the bar turns for a vertical Dock. While `isLaunching` the whole mark
/// is drawn at opacity 0.45. A painter value without state or animation of its own; a tile size
/// that is not a positive finite number draws nothing.
struct DockIndicatorView
{
    DockStyle style;
    double tileSize = 0;
    bool isVertical = false;
    bool isLaunching = false;

    /// The unturned size of the mark's shape (the diamond's square before its quarter-half turn).
    QSizeF shapeSize() const;
    /// 0.45 while launching, else 1.
    double opacity() const;

    /// Draws through `canvas`; the glow is a layer with a shadow.
    void paint(ShelfCanvas &canvas, const QRectF &slot) const;
    void paint(QPainter &painter, const QRectF &slot) const;

    friend bool operator==(const DockIndicatorView &, const DockIndicatorView &) = default;
};

} // namespace brivel
