// SPDX-License-Identifier: MIT
#include "art/pixels/OpaqueBounds.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace brivel {

namespace {

constexpr int kOpaqueExtentAlpha = 25; // of 255; fainter pixels are haze, not the object

} // namespace

std::optional<std::pair<double, double>> measureOpaqueBounds(const QImage &image)
{
    const int width = image.width();
    const int height = image.height();
    if (width < 1 || height < 1)
        return std::nullopt;

    // Drawing into a fresh zero-filled bitmap gives every source format (indexed, 16-bit,
    // unpremultiplied) the same premultiplied alpha bytes to read.
    QImage canvas(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull())
        return std::nullopt;
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QImage source = image;
        source.setDevicePixelRatio(1.0); // measured at its own pixel size
        painter.drawImage(QPoint(0, 0), source);
    }

    int minX = width, maxX = -1, minY = height, maxY = -1;
    for (int y = 0; y < height; ++y) {
        const uchar *row = canvas.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (row[x * 4 + 3] < kOpaqueExtentAlpha)
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0)
        return std::nullopt;
    return std::pair{double(maxX - minX + 1) / width, double(maxY - minY + 1) / height};
}

} // namespace brivel
