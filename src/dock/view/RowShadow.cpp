// SPDX-License-Identifier: MIT
#include "dock/view/RowShadow.h"

#include "dock/view/ShadowedDrawing.h"

namespace brivel {

ShelfShadow RowShadow::shadow() const
{
    return ShelfShadow{shadowColor.withAlpha(shadowColor.alpha() / 2), 5, QPointF(0, 2)};
}

void RowShadow::paint(QPainter &painter, const QRectF &bounds,
                      const std::function<void(QPainter &)> &draw, double opacity) const
{
    paintShadowed(painter, bounds, shadow(), draw, opacity);
}

} // namespace brivel
