// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/ShelfCanvas.h"
#include "style/ThemeColor.h"

#include <QRectF>

#include <functional>

class QPainter;

namespace brivel {

/// The soft shadow every piece of the minimized-windows fan casts: the Dock's `shadowColor` at
/// half its opacity, radius 5, 2 points downward. A painter value; keeps nothing.
struct RowShadow
{
    ThemeColor shadowColor;

    ShelfShadow shadow() const;
    /// Paints what `draw` draws (inside `bounds`, painter coordinates) over its shadow, both laid
    /// down at `opacity` as one group.
    void paint(QPainter &painter, const QRectF &bounds, const std::function<void(QPainter &)> &draw,
               double opacity = 1.0) const;

    friend bool operator==(const RowShadow &, const RowShadow &) = default;
};

} // namespace brivel
