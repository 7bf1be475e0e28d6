// SPDX-License-Identifier: MIT
#include "foundation/DrawnShape.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QTransform>

namespace brivel {

QRegion DrawnShape::ofImage(const QImage &image, const QPoint &at)
{
    if (image.isNull())
        return {};
    QRegion shape(QBitmap::fromImage(image.createAlphaMask(Qt::ThresholdAlphaDither)));
    const double ratio = image.devicePixelRatio();
    if (ratio != 1)
        shape = QTransform::fromScale(1 / ratio, 1 / ratio).map(shape);
    return shape.translated(at);
}

QRegion DrawnShape::ofPainting(const QRect &area, const std::function<void(QPainter &)> &paint)
{
    if (area.isEmpty())
        return {};
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(-area.topLeft());
    paint(painter);
    painter.end();
    return ofImage(image, area.topLeft());
}

QRegion DrawnShape::ofRoundedRect(const QRect &area, double radius)
{
    return ofPainting(area, [&](QPainter &painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(area), radius, radius);
    });
}

} // namespace brivel
