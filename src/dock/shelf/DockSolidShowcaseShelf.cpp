// SPDX-License-Identifier: MIT
#include "dock/shelf/DockSolidShowcaseShelf.h"

#include "dock/shelf/DockShelfLayers.h"
#include "dock/shelf/DockShelfShape.h"
#include "dock/shelf/ShelfCanvas.h"

namespace brivel {

DockShelfEdges DockSolidShowcaseShelf::edges() const
{
    const ThemeColor base = style.shelfColor.withAlpha(1);
    return {shelfSurfaceForShelf(style.shelf), style.shelfEdge,
            base.mixed(style.tintColors.highlight, 0.45), base,
            base.mixed(style.shadowColor.withAlpha(1), 0.5)};
}

QPainterPath DockSolidShowcaseShelf::outline(const QRectF &rect) const
{
    return FixedRoundedRectangle{0.12 * DockShelfLayers::crossSize(rect, isVertical)}.path(rect);
}

void DockSolidShowcaseShelf::paint(ShelfCanvas &canvas, const QRectF &rect) const
{
    if (!DockShelfLayers::drawable(rect))
        return;
    canvas.beginLayer({1.0, {ShelfShadow{style.shadowColor.withAlpha(0.45), 14, QPointF(0, 6)}}});
    canvas.save();
    canvas.clipPath(outline(rect));
    DockShelfLayers::paintSurface(canvas, style, rect, isVertical);
    // The edges stay in screen terms: they are not turned with the surface.
    edges().paint(canvas, rect);
    canvas.restore();
    canvas.endLayer();
}

void DockSolidShowcaseShelf::paint(QPainter &painter, const QRectF &rect) const
{
    PainterShelfCanvas canvas(painter);
    paint(canvas, rect);
}

} // namespace brivel
