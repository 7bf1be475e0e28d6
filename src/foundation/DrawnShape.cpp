// SPDX-License-Identifier: MIT
#include "foundation/DrawnShape.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <utility>
#include <vector>

namespace brivel {

namespace {

// The pixels of alpha 128 or more, as a region, read straight from the alpha channel: the
// same pixels as the image's alpha mask thresholded at half, without going through a
// one-bit image and a bitmap (which cost a Dock frame of many shaped tiles most of its time).
// Rows of the same spans make one band, as a region keeps them.
QRegion opaqueSpans(const QImage &image)
{
    int alphaByte = -1;
    switch (image.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        alphaByte = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;
        break;
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        alphaByte = 3;
        break;
    default:
        return QRegion(QBitmap::fromImage(image.createAlphaMask(Qt::ThresholdAlphaDither)));
    }
    const int width = image.width();
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> band; // the spans of the rows of the band being built
    std::vector<std::pair<int, int>> row;
    int bandTop = 0;
    const auto closeBand = [&](int bottom) {
        for (const auto &[left, right] : band)
            rects.emplace_back(QPoint(left, bandTop), QPoint(right - 1, bottom - 1));
        band.clear();
    };
    for (int y = 0; y < image.height(); ++y) {
        const uchar *alpha = image.constScanLine(y) + alphaByte;
        row.clear();
        for (int x = 0; x < width;) {
            while (x < width && alpha[4 * x] < 128)
                ++x;
            if (x == width)
                break;
            const int left = x;
            while (x < width && alpha[4 * x] >= 128)
                ++x;
            row.emplace_back(left, x);
        }
        if (row != band) {
            closeBand(y);
            band.swap(row);
            bandTop = y;
        }
    }
    closeBand(image.height());
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace

QRegion DrawnShape::ofImage(const QImage &image, const QPoint &at)
{
    if (image.isNull())
        return {};
    QRegion shape = opaqueSpans(image);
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
