// SPDX-License-Identifier: MIT
#include "art/pixels/IconSheetSlicer.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

// The object's longer side fills this share of its square canvas.
constexpr double kObjectShareOfCanvas = 0.84;
// Pixels with at least this alpha belong to the painted object.
constexpr int kPaintedAlpha = 25;

} // namespace

QImage IconSheetSlicer::centerOnSquare(const QImage &picture)
{
    const std::optional<RGBABitmap> bitmap = RGBABitmap::init(picture);
    if (!bitmap)
        return {};
    int minX = bitmap->width, minY = bitmap->height, maxX = -1, maxY = -1;
    for (int y = 0; y < bitmap->height; ++y) {
        for (int x = 0; x < bitmap->width; ++x) {
            if (bitmap->alphaAt(y * bitmap->width + x) >= kPaintedAlpha) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0)
        return {};
    return centerOnSquare(*bitmap, minX, minY, maxX, maxY);
}

QImage IconSheetSlicer::centerOnSquare(const RGBABitmap &bitmap, int minX, int minY, int maxX, int maxY)
{
    const QImage crop = bitmap.croppedImage(minX, minY, maxX - minX + 1, maxY - minY + 1);
    if (crop.isNull())
        return {};
    const int side = int(std::ceil(std::max(crop.width(), crop.height()) / kObjectShareOfCanvas));
    QImage canvas(side, side, QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::transparent);
    canvas.setColorSpace(QColorSpace::SRgb);
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint((side - crop.width()) / 2, (side - crop.height()) / 2), crop);
    return canvas;
}

} // namespace brivel
