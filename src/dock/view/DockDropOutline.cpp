// SPDX-License-Identifier: MIT
#include "dock/view/DockDropOutline.h"

#include "dock/shelf/FixedRoundedRectangle.h"
#include "dock/shelf/ShelfCanvas.h"

#include <cmath>

namespace brivel {

namespace {

constexpr double kDropOutlineLineWidth = 2;

} // namespace

QRectF DockDropOutline::frame(const QRectF &rect) const
{
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

void DockDropOutline::paint(ShelfCanvas &canvas, const QRectF &rect) const
{
    if (!std::isfinite(side) || side <= 0)
        return;
    const QRectF square = frame(rect);
    // The border is stroked on the shape inset by half the line, so it stays inside the square;
    // the radius shrinks with the inset to keep the corners concentric.
    const double half = kDropOutlineLineWidth / 2;
    const QPainterPath border = FixedRoundedRectangle{std::max(0.0, cornerRadius() - half)}.path(
        square.adjusted(half, half, -half, -half));
    const ThemeColor gold{227 / 255.0, 189 / 255.0, 114 / 255.0, 1};
    const ThemeColor glow{240 / 255.0, 212 / 255.0, 148 / 255.0, 0.28};
    canvas.beginLayer(ShelfLayer{1.0, {ShelfShadow{glow, 8, QPointF(0, 0)}}});
    canvas.strokePath(border, gold, kDropOutlineLineWidth);
    canvas.endLayer();
}

void DockDropOutline::paint(QPainter &painter, const QRectF &rect) const
{
    PainterShelfCanvas canvas(painter);
    paint(canvas, rect);
}

} // namespace brivel
