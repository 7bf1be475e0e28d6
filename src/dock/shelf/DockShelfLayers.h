// SPDX-License-Identifier: MIT
#pragma once

#include "look/DockStyle.h"
#include "dock/shelf/ShelfCanvas.h"

#include <QPainterPath>
#include <QRectF>

namespace brivel {

/// Drawing steps shared by the shelf views. Pure functions of their arguments; they draw only
/// through the canvas and leave its state as they found it.
namespace DockShelfLayers {

/// Whether a shelf can be drawn in `rect`: every coordinate finite, width and height not
/// negative. The views draw nothing otherwise.
bool drawable(const QRectF &rect);

/// The size across the Dock: the width of a vertical shelf, else the height.
double crossSize(const QRectF &rect, bool isVertical);

/// Paints `style`'s surface into `rect`: along the Dock it is as long as `rect` is (its width,
/// or its height when vertical), across it as thick as `crossSize`. A vertical surface is turned
/// a quarter clockwise about the rectangle's top-right corner, so the surface's top edge runs
/// down the shelf's right side.
void paintSurface(ShelfCanvas &canvas, const DockStyle &style, const QRectF &rect, bool isVertical);

/// The showcase's bright front band: `rect`'s bottom 0.1 × `thickness`, filled with `color`,
/// clipped to `outline`.
void fillFrontBand(ShelfCanvas &canvas, const QPainterPath &outline, const QRectF &rect,
                   double thickness, const ThemeColor &color);

/// The inner border of the rounded rectangle (`rect`, `radius`): the outline inset by half of
/// `lineWidth` (the radius too), stroked with a vertical gradient over `rect` from `top` to
/// clear at the bottom.
void strokeInnerBorder(ShelfCanvas &canvas, const QRectF &rect, double radius, double lineWidth,
                       const ThemeColor &top);

/// The three-stop vertical sheen over `rect`: `top`, clear, `bottom`.
ShelfGradient sheen(const QRectF &rect, const ThemeColor &top, const ThemeColor &bottom);

/// Fully transparent black, the clear end of every sheen.
ThemeColor clear();

} // namespace DockShelfLayers
} // namespace brivel
