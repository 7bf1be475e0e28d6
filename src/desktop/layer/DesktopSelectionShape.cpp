// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopSelectionShape.h"

#include "look/DesktopStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brivel {

void paintDesktopSelectionShape(QPainter &painter, const QRectF &rect, const DesktopStyle &style)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = style.selectionCornerRadius;
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.fillPath(shape, style.selectionFill.toQColor());
    const double stroke = style.selectionStrokeWidth;
    if (stroke > 0) {
        // The centre line runs half a width in, on a corner concentric with the fill's.
        const double half = stroke / 2;
        const double innerRadius = std::max(0.0, radius - half);
        QPainterPath edge;
        edge.addRoundedRect(rect.adjusted(half, half, -half, -half), innerRadius, innerRadius);
        QPen pen(style.selectionStroke.toQColor(), stroke, Qt::SolidLine, Qt::FlatCap,
                 Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.strokePath(edge, pen);
    }
    painter.restore();
}

} // namespace brivel
