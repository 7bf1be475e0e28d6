// SPDX-License-Identifier: MIT
#include "dock/view/DockDropOutline.h"

#include "dock/shelf/FixedRoundedRectangle.h"
#include "dock/shelf/ShelfCanvas.h"
#include "ui/BrivelColors.h"

#include <cmath>

namespace brivel {

namespace {

constexpr double kDropOutlineLineWidth = 2;

// The outline wears the Library's gold, since what is dropped comes from the Library window.
ThemeColor dropOutlineColour(const QColor &colour)
{
    return ThemeColor(colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF());
}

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
    const ThemeColor gold = dropOutlineColour(BrivelColors::gold);
    const ThemeColor glow = dropOutlineColour(BrivelColors::glow);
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
