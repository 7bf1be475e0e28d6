// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightBands.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brivel {

std::optional<DockLightBands::Snapped> DockLightBands::snapped(const QPainter &painter,
                                                               const QRectF &rect)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || !rect.isValid())
        return std::nullopt;
    const QRectF mapped = device.mapRect(rect);
    const QPoint topLeft(int(std::lround(mapped.left())), int(std::lround(mapped.top())));
    const QPoint bottomRight(int(std::lround(mapped.right())), int(std::lround(mapped.bottom())));
    const QSize pixels(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y());
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return std::nullopt;
    const QRectF back = device.inverted().mapRect(QRectF(QPointF(topLeft), QSizeF(pixels)));
    return Snapped{back, pixels};
}

void DockLightBands::draw(QPainter &painter, const QRectF &target, const QImage &image)
{
    const int rows = image.height();
    if (rows <= 0 || image.width() <= 0 || target.isEmpty())
        return;
    const double rowHeight = target.height() / rows;
    for (int top = 0; top < rows; top += bandRows) {
        const int count = std::min(bandRows, rows - top);
        painter.drawImage(QRectF(target.left(), target.top() + top * rowHeight, target.width(),
                                 count * rowHeight),
                          image, QRectF(0, top, image.width(), count));
    }
}

} // namespace brivel
