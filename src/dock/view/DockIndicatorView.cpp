// SPDX-License-Identifier: MIT
#include "dock/view/DockIndicatorView.h"

#include "dock/shelf/FixedRoundedRectangle.h"
#include "dock/shelf/ShelfCanvas.h"
#include "dock/view/ShadowedDrawing.h"

#include <QPainter>

#include <cmath>

namespace brivel {

namespace {

bool indicatorDrawable(double tileSize, const QRectF &slot)
{
    return std::isfinite(tileSize) && tileSize > 0 && std::isfinite(slot.center().x())
           && std::isfinite(slot.center().y());
}

// The mark alone, without its glow; `opacity` is applied to each shape, which is the same as
// to the whole mark as long as it is one shape.
void paintIndicatorShape(ShelfCanvas &canvas, const DockIndicatorView &view, const QRectF &slot)
{
    const QSizeF size = view.shapeSize();
    QRectF shape(QPointF(), size);
    shape.moveCenter(slot.center());
    const ThemeColor &color = view.style.indicatorColor;
    switch (view.style.indicator) {
    case DockIndicator::Dot:
    case DockIndicator::Glow:
        canvas.fillEllipse(shape, color);
        return;
    case DockIndicator::Bar:
        canvas.fillPath(
            FixedRoundedRectangle{std::min(size.width(), size.height()) / 2}.path(shape), color);
        return;
    case DockIndicator::Diamond:
        canvas.save();
        canvas.translate(slot.center().x(), slot.center().y());
        canvas.rotate(45);
        canvas.fillRect(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()),
                        color);
        canvas.restore();
        return;
    case DockIndicator::Pixel:
        canvas.fillRect(shape, color);
        return;
    }
}

ShelfShadow indicatorGlow(const DockIndicatorView &view)
{
    return ShelfShadow{view.style.indicatorColor, 0.08 * view.tileSize, QPointF(0, 0)};
}

} // namespace

QSizeF DockIndicatorView::shapeSize() const
{
    const double t = tileSize;
    switch (style.indicator) {
    case DockIndicator::Dot:
        return {0.075 * t, 0.075 * t};
    case DockIndicator::Bar:
        return isVertical ? QSizeF(0.05 * t, 0.3 * t) : QSizeF(0.3 * t, 0.05 * t);
    case DockIndicator::Glow:
        return {0.085 * t, 0.085 * t};
    case DockIndicator::Diamond:
    case DockIndicator::Pixel:
        return {0.08 * t, 0.08 * t};
    }
    return {};
}

double DockIndicatorView::opacity() const
{
    return isLaunching ? 0.45 : 1.0;
}

void DockIndicatorView::paint(ShelfCanvas &canvas, const QRectF &slot) const
{
    if (!indicatorDrawable(tileSize, slot))
        return;
    if (style.indicator == DockIndicator::Glow) {
        canvas.beginLayer(ShelfLayer{opacity(), {indicatorGlow(*this)}});
        paintIndicatorShape(canvas, *this, slot);
        canvas.endLayer();
        return;
    }
    canvas.save();
    canvas.setOpacity(opacity());
    paintIndicatorShape(canvas, *this, slot);
    canvas.restore();
}

void DockIndicatorView::paint(QPainter &painter, const QRectF &slot) const
{
    if (!indicatorDrawable(tileSize, slot))
        return;
    if (style.indicator == DockIndicator::Glow) {
        QRectF bounds(QPointF(), shapeSize());
        bounds.moveCenter(slot.center());
        paintShadowed(
            painter, bounds, indicatorGlow(*this),
            [&](QPainter &offscreen) {
                PainterShelfCanvas canvas(offscreen);
                paintIndicatorShape(canvas, *this, slot);
            },
            opacity());
        return;
    }
    // The launching fade multiplies whatever opacity the tile is already drawn at.
    painter.save();
    painter.setOpacity(painter.opacity() * opacity());
    {
        PainterShelfCanvas canvas(painter);
        paintIndicatorShape(canvas, *this, slot);
    }
    painter.restore();
}

} // namespace brivel
