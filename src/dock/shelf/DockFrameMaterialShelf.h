// SPDX-License-Identifier: MIT
#pragma once

#include "look/DockStyle.h"
#include "dock/shelf/DockShelfEdges.h"

#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace brivel {

class ShelfCanvas;

/// The shelf clad in the world's painted frame material instead of a procedural surface: the
/// material's gradient (crest, body, valley), then for a glassy material a sheen, a highlight
/// band along the bottom and a fading inner border, for any other the style's edge treatment in
/// the material's colours. Rounded by 0.12 × the size across the Dock unless `squareCorners`;
/// shadow of the style's `shadowColor` (alpha 0.45, radius 14, 6 down). A painter value: draws
/// in the rectangle it is given, keeps nothing; a negative or non-finite size draws nothing.
struct DockFrameMaterialShelf
{
    DockFrameMaterial frame;
    DockStyle style;
    bool isVertical = false;
    bool squareCorners = false;

    /// The scale at which a swatch picture `swatchHeight` points high is tiled so that it stands
    /// 1.2 × `thickness` high: 1.2 × thickness / max(1, swatchHeight).
    static double swatchScale(double thickness, double swatchHeight);

    /// The surface family of the material's name.
    DockShelfSurface surface() const;
    /// The edges drawn over a material that is not glassy.
    DockShelfEdges edges() const;
    /// The outline in `rect`.
    QPainterPath outline(const QRectF &rect) const;

    void paint(ShelfCanvas &canvas, const QRectF &rect) const;
    void paint(QPainter &painter, const QRectF &rect) const;

    friend bool operator==(const DockFrameMaterialShelf &,
                           const DockFrameMaterialShelf &) = default;
};

} // namespace brivel
