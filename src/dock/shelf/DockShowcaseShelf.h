// SPDX-License-Identifier: MIT
#pragma once

#include "look/DockStyle.h"
#include "dock/shelf/DockSolidShowcaseShelf.h"

#include <QPainterPath>
#include <QRectF>

#include <optional>

class QPainter;

namespace brivel {

class ShelfCanvas;

/// The shelf of the Showcase layout. For glass and neon a glassy showcase: a faint tint of the
/// shelf colour over white, the material's surface at 0.18 opacity, a top-to-bottom sheen, a
/// bright band along the bottom edge and a fading white inner border, in a rounded rectangle of
/// radius 0.12 × the size across the Dock, with a shadow of `shadowColor` (alpha 0.4, radius 14,
/// 6 down). Every other material is handed to `DockSolidShowcaseShelf`. Only the surface turns
/// for a vertical Dock. A painter value: draws in the rectangle it is given, keeps nothing.
struct DockShowcaseShelf
{
    DockStyle style;
    bool isVertical = false;

    /// The solid showcase this shelf hands its material to; none for glass and neon.
    std::optional<DockSolidShowcaseShelf> solid() const;
    /// The outline in `rect`.
    QPainterPath outline(const QRectF &rect) const;

    void paint(ShelfCanvas &canvas, const QRectF &rect) const;
    void paint(QPainter &painter, const QRectF &rect) const;

    friend bool operator==(const DockShowcaseShelf &, const DockShowcaseShelf &) = default;
};

} // namespace brivel
