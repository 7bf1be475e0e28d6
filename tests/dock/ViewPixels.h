// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSizeF>

#include <cmath>
#include <functional>

namespace brivel::test {

/// A transparent picture of `points` at display scale `ratio`, painted by `paint` in points.
inline QImage paintedView(const QSizeF &points, double ratio,
                          const std::function<void(QPainter &)> &paint)
{
    QImage image(int(std::ceil(points.width() * ratio)), int(std::ceil(points.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}

/// The unpremultiplied colour of the device pixel under the point (x, y) in points.
inline QColor viewPixel(const QImage &image, double x, double y)
{
    const double ratio = image.devicePixelRatio();
    return image.pixelColor(int(std::floor(x * ratio)), int(std::floor(y * ratio)));
}

} // namespace brivel::test
