// SPDX-License-Identifier: MIT
#pragma once

#include "look/DockStyle.h"
#include "dock/shelf/DockShelfEdges.h"

#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace brivel {

class ShelfCanvas;

/// The showcase shelf of an opaque material (every material but glass and neon): the material's
/// surface with the style's edge treatment over it, in a rounded rectangle of radius 0.12 × the
/// size across the Dock, casting a soft shadow of the style's `shadowColor` (alpha 0.45, radius
/// 14, 6 down). A painter value: draws in the rectangle it is given, keeps nothing; a rectangle
/// with a negative or non-finite size draws nothing.
struct DockSolidShowcaseShelf
{
    DockStyle style;
    bool isVertical = false;

    /// The edges it draws: the surface family of the style's shelf material and its `shelfEdge`,
    /// coloured from the opaque shelf colour (light: 0.45 toward the tint highlight; dark: 0.5
    /// toward the opaque shadow colour).
    DockShelfEdges edges() const;
    /// The outline in `rect`.
    QPainterPath outline(const QRectF &rect) const;

    void paint(ShelfCanvas &canvas, const QRectF &rect) const;
    void paint(QPainter &painter, const QRectF &rect) const;

    friend bool operator==(const DockSolidShowcaseShelf &,
                           const DockSolidShowcaseShelf &) = default;
};

} // namespace brivel
