// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShelfLayers.h"

#include "dock/shelf/DockShelfPainter.h"
#include "dock/shelf/FixedRoundedRectangle.h"

#include <algorithm>
#include <cmath>

namespace brivel::DockShelfLayers {

bool drawable(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
           && std::isfinite(rect.height()) && rect.width() >= 0 && rect.height() >= 0;
}

double crossSize(const QRectF &rect, bool isVertical)
{
    return isVertical ? rect.width() : rect.height();
}

void paintSurface(ShelfCanvas &canvas, const DockStyle &style, const QRectF &rect, bool isVertical)
{
    canvas.save();
    if (isVertical) {
        // Qt's rotate(90) is a quarter turn clockwise on screen: after the translation a surface
        // point (x, y) lands at (right − y, top + x), so the surface runs down the shelf and its
        // top edge, with the trim line, lies along the right side for a left and a right Dock.
        canvas.translate(rect.right(), rect.top());
        canvas.rotate(90);
        DockShelfPainter(style, rect.height(), rect.width()).paint(canvas);
    } else {
        canvas.translate(rect.left(), rect.top());
        DockShelfPainter(style, rect.width(), rect.height()).paint(canvas);
    }
    canvas.restore();
}

void fillFrontBand(ShelfCanvas &canvas, const QPainterPath &outline, const QRectF &rect,
                   double thickness, const ThemeColor &color)
{
    const double height = 0.1 * thickness;
    canvas.save();
    canvas.clipPath(outline);
    canvas.fillRect(QRectF(rect.left(), rect.bottom() - height, rect.width(), height), color);
    canvas.restore();
}

void strokeInnerBorder(ShelfCanvas &canvas, const QRectF &rect, double radius, double lineWidth,
                       const ThemeColor &top)
{
    const double inset = lineWidth / 2;
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    if (inner.width() < 0 || inner.height() < 0)
        return;
    const QPainterPath border = FixedRoundedRectangle{std::max(0.0, radius - inset)}.path(inner);
    canvas.strokePath(border, ShelfGradient::vertical(rect.top(), rect.bottom(), {top, clear()}),
                      lineWidth);
}

ShelfGradient sheen(const QRectF &rect, const ThemeColor &top, const ThemeColor &bottom)
{
    return ShelfGradient::vertical(rect.top(), rect.bottom(), {top, clear(), bottom});
}

ThemeColor clear()
{
    return ThemeColor(0, 0, 0, 0);
}

} // namespace brivel::DockShelfLayers
