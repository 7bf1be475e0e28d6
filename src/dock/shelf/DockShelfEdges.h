// SPDX-License-Identifier: MIT
#pragma once

#include "look/DockShelfEdgeStyle.h"
#include "dock/shelf/DockShelfSurface.h"
#include "style/ThemeColor.h"

#include <QList>
#include <QRectF>

class QPainter;

namespace brivel {

class ShelfCanvas;

/// The edge treatment drawn over a shelf: lines, gradient strips and gaps along its top and
/// bottom, different for wood, metal, stone and plain surfaces; nothing for glass or for style
/// `None`. `light`, `base` and `dark` are the shelf's highlight, body and shadow colours (their
/// own alpha is ignored). A painter value: it draws in the rectangle it is given, in screen
/// terms (never turned for a vertical Dock), and keeps nothing.
struct DockShelfEdges
{
    DockShelfSurface surface = DockShelfSurface::Plain;
    DockShelfEdgeStyle style = DockShelfEdgeStyle::Subtle;
    ThemeColor light;
    ThemeColor base;
    ThemeColor dark;

    /// One drawn band, full width: a solid line when `top` equals `bottom`, else a vertical
    /// gradient from `top` at its upper edge to `bottom` at its lower edge. `y` is measured from
    /// the top of the edges' rectangle.
    struct Band
    {
        double y = 0;
        double height = 0;
        ThemeColor top;
        ThemeColor bottom;

        friend bool operator==(const Band &, const Band &) = default;
    };

    /// The height of every line for a shelf `height` high: max(0.018 × height × k, 1), where k is
    /// 1.6 for `Ornate` and 1 otherwise.
    static double unit(DockShelfEdgeStyle style, double height);

    /// The bands for a shelf `height` high, top to bottom. The flexible space between the top and
    /// bottom groups takes what is left (never below 0, so on a very thin shelf the bottom group
    /// runs past `height`). Empty for `None`, for glass, and for a height that is negative or
    /// not finite.
    QList<Band> bands(double height) const;

    /// Draws the bands in `rect`, each as wide as `rect`. Nothing for a width that is negative or
    /// not finite.
    void paint(ShelfCanvas &canvas, const QRectF &rect) const;
    void paint(QPainter &painter, const QRectF &rect) const;

    friend bool operator==(const DockShelfEdges &, const DockShelfEdges &) = default;
};

} // namespace brivel
