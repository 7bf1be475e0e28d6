// SPDX-License-Identifier: MIT
#include "foundation/ObjectBounds.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace brivel {

namespace {

constexpr int kSide = 256;

} // namespace

ObjectBounds ObjectBounds::measure(const QImage &image, int alphaThreshold)
{
    if (image.isNull())
        return neutral();

    // Measuring on one fixed raster makes every result a share of the picture's side, whatever
    // the bitmap's own size.
    QImage raster(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    if (raster.isNull())
        return neutral();
    raster.fill(Qt::transparent);
    {
        QPainter painter(&raster);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, kSide, kSide), image);
    }

    int minCol = kSide, maxCol = -1, minRow = kSide, maxRow = -1;
    for (int row = 0; row < kSide; ++row) {
        const uchar *line = raster.constScanLine(row);
        for (int col = 0; col < kSide; ++col) {
            if (line[col * 4 + 3] >= alphaThreshold) {
                minCol = std::min(minCol, col);
                maxCol = std::max(maxCol, col);
                minRow = std::min(minRow, row);
                maxRow = std::max(maxRow, row);
            }
        }
    }
    if (maxCol < 0)
        return neutral();

    const int width = maxCol - minCol + 1;
    const int height = maxRow + 1 - minRow;

    // A painted drop shadow shows as dark, half-transparent pixels along the object's foot.
    const int band = std::max(1, static_cast<int>(height * 0.12));
    const int bandTop = std::max(minRow, maxRow + 1 - band);
    int dark = 0;
    for (int row = bandTop; row <= maxRow; ++row) {
        const uchar *line = raster.constScanLine(row);
        for (int col = minCol; col <= maxCol; ++col) {
            const uchar *pixel = line + col * 4;
            const int alpha = pixel[3];
            if (alpha < 24 || alpha > 229)
                continue;
            const double brightness = (pixel[0] + pixel[1] + pixel[2]) / 3.0 / alpha;
            if (brightness < 0.35)
                ++dark;
        }
    }

    ObjectBounds bounds;
    bounds.shadowShare = static_cast<double>(dark) / (band * width);
    bounds.paintedShadow = bounds.shadowShare >= 0.06;
    bounds.bottomInset = (kSide - 1 - maxRow) / double(kSide);
    bounds.widthShare = width / double(kSide);
    bounds.heightShare = height / double(kSide);
    bounds.leadingInset = minCol / double(kSide);
    return bounds;
}

} // namespace brivel
