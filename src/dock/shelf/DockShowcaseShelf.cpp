// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShowcaseShelf.h"

#include "dock/shelf/DockShelfLayers.h"
#include "dock/shelf/DockShelfShape.h"
#include "dock/shelf/ShelfCanvas.h"

#include <algorithm>

namespace brivel {

std::optional<DockSolidShowcaseShelf> DockShowcaseShelf::solid() const
{
    if (style.shelf == DockShelf::Glass || style.shelf == DockShelf::Neon)
        return std::nullopt;
    return DockSolidShowcaseShelf{style, isVertical};
}

QPainterPath DockShowcaseShelf::outline(const QRectF &rect) const
{
    return FixedRoundedRectangle{0.12 * DockShelfLayers::crossSize(rect, isVertical)}.path(rect);
}

void DockShowcaseShelf::paint(ShelfCanvas &canvas, const QRectF &rect) const
{
    if (const std::optional<DockSolidShowcaseShelf> opaque = solid()) {
        opaque->paint(canvas, rect);
        return;
    }
    if (!DockShelfLayers::drawable(rect))
        return;
    const double t = DockShelfLayers::crossSize(rect, isVertical);
    const QPainterPath r = outline(rect);
    const ThemeColor white(1, 1, 1, 1);

    canvas.beginLayer({1.0, {ShelfShadow{style.shadowColor.withAlpha(0.4), 14, QPointF(0, 6)}}});
    canvas.fillPath(r, white.withAlpha(0.1));
    canvas.fillPath(r, style.shelfColor.withAlpha(0.16));
    // The material shows through faintly, as one group at 0.18 so its overlaps do not build up.
    canvas.save();
    canvas.clipPath(r);
    canvas.beginLayer({0.18, {}});
    DockShelfLayers::paintSurface(canvas, style, rect, isVertical);
    canvas.endLayer();
    canvas.restore();
    canvas.fillPath(r,
                    DockShelfLayers::sheen(rect, white.withAlpha(0.3), ThemeColor(0, 0, 0, 0.12)));
    DockShelfLayers::fillFrontBand(canvas, r, rect, t, white.withAlpha(0.28));
    DockShelfLayers::strokeInnerBorder(canvas, rect, 0.12 * t, std::max(1.0, 0.012 * t),
                                       white.withAlpha(0.7));
    canvas.endLayer();
}

void DockShowcaseShelf::paint(QPainter &painter, const QRectF &rect) const
{
    PainterShelfCanvas canvas(painter);
    paint(canvas, rect);
}

} // namespace brivel
