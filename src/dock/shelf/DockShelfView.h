// SPDX-License-Identifier: MIT
#pragma once

#include "look/DockStyle.h"
#include "dock/shelf/DockFrameMaterialShelf.h"
#include "dock/shelf/DockShelfShape.h"
#include "dock/shelf/DockShowcaseShelf.h"

#include <QPainterPath>
#include <QRectF>

#include <variant>

class QPainter;

namespace brivel {

class ShelfCanvas;

/// The shelf behind the Dock's tiles (and behind folder stacks and widget faces) in the world's
/// look. It chooses one of three shelves: the frame-material shelf whenever the style carries a
/// frame material; else the showcase shelf when `showcase`; else the plain material shelf, the
/// material's surface clipped to its shape (a plain rectangle when `squareCorners`) with a drop
/// shadow of `shadowColor` (its alpha × 0.55, radius 10, 3 down). For a vertical Dock the surface
/// is turned a quarter clockwise so its top edge runs along the right side; gradients, bands,
/// edges and shadows stay in screen terms. A painter value: draws in the rectangle it is given
/// (shadows spill a little beyond it), keeps nothing; a negative or non-finite size draws nothing.
struct DockShelfView
{
    DockStyle style;
    bool isVertical = false;
    bool squareCorners = false; // plain shelf: a plain rectangle; frame-material shelf: radius 0
    bool showcase = false;      // ignored when the style carries a frame material

    /// The plain material shelf, described by its outline.
    struct PlainShelf
    {
        DockStyle style;
        bool isVertical = false;
        DockShelfShape shape;

        friend bool operator==(const PlainShelf &, const PlainShelf &) = default;
    };
    using Shelf = std::variant<DockFrameMaterialShelf, DockShowcaseShelf, PlainShelf>;

    /// The shelf drawn for these fields. A frame material wins over `showcase` and then keeps
    /// square corners only without showcase.
    Shelf chosenShelf() const;

    /// The outline of the plain material shelf for `shelf`: glass a rounded rectangle of 0.3 ×
    /// its shorter side; wood radius 7, stone 3, parchment 2, paper 6, metal 10, bevel 0; neon
    /// 0.32 × the shorter side; pixel stepped corners of 40/11.
    static DockShelfShape shelfShape(DockShelf shelf);

    /// The area that should show the desktop frosted behind the shelf: the shape of a plain
    /// glass shelf in `rect`, empty for every other shelf. Nothing blurs it here: the Dock
    /// window asks the window manager for it where one offers a blur-behind region.
    QPainterPath blurBehindShape(const QRectF &rect) const;

    void paint(ShelfCanvas &canvas, const QRectF &rect) const;
    void paint(QPainter &painter, const QRectF &rect) const;

    friend bool operator==(const DockShelfView &, const DockShelfView &) = default;
};

} // namespace brivel
