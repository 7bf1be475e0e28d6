// SPDX-License-Identifier: MIT
#include "art/pipeline/ArtImageScaler.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

// Products and quotients of the scale factor land a hair off whole numbers (1920 / 2304 × 2304);
// rounding those outward would add a pixel nobody asked for.
double snapped(double value)
{
    const double nearest = std::round(value);
    return std::abs(value - nearest) < 1e-6 ? nearest : value;
}

int floorOf(double value)
{
    return int(std::floor(snapped(value)));
}
int ceilOf(double value)
{
    return int(std::ceil(snapped(value)));
}

// Wallpaper-sized pictures run to tens of megabytes, and on a fresh buffer the first touch of each
// page costs more than the scaling itself; so neither the region read nor the crop handed back is
// copied when it need not be.
bool sharesPixelsByRow(const QImage &image)
{
    return image.depth() % 8 == 0 && image.colorCount() == 0;
}

// `rect` of `image`, read in place; `image` must outlive the result, which must not be written.
QImage regionView(const QImage &image, const QRect &rect)
{
    if (rect == image.rect() || !sharesPixelsByRow(image))
        return rect == image.rect() ? image : image.copy(rect);
    const uchar *start = image.constBits() + rect.y() * image.bytesPerLine()
                         + rect.x() * (image.depth() / 8);
    QImage view(start, rect.width(), rect.height(), image.bytesPerLine(), image.format());
    view.setColorSpace(image.colorSpace());
    return view;
}

// `rect` of `piece` without copying: the crop keeps the whole piece alive and uses its rows.
// Anything reaching outside the piece is copied, which fills the outside with transparency.
QImage sharedCrop(QImage piece, const QRect &rect)
{
    if (rect == piece.rect())
        return piece;
    if (!piece.rect().contains(rect) || !sharesPixelsByRow(piece))
        return piece.copy(rect);
    auto *owner = new QImage(std::move(piece));
    uchar *start = owner->bits() + rect.y() * owner->bytesPerLine()
                   + rect.x() * (owner->depth() / 8);
    QImage crop(
        start, rect.width(), rect.height(), owner->bytesPerLine(), owner->format(),
        [](void *info) { delete static_cast<QImage *>(info); }, owner);
    crop.setColorSpace(owner->colorSpace());
    return crop;
}

} // namespace

QImage ArtImageScaler::scale(const QImage &image, int width, int height, double focus)
{
    if (width < 1 || height < 1 || image.isNull() || image.width() < 1 || image.height() < 1
        || !std::isfinite(focus))
        return {};

    const double factor = std::max(double(width) / image.width(), double(height) / image.height());
    const double scaledWidth = image.width() * factor;
    const double scaledHeight = image.height() * factor;

    // The crop in the scaled picture's pixels, top-left origin: focus × surplus height is cut
    // above it, the rest below. Its origin is rounded down and its size is exactly the one asked
    // for: screens and the wallpaper cache place the result pixel for pixel, so rounding the far
    // edges outward as well would hand them a row or column too many.
    const int left = floorOf(scaledWidth / 2 - width / 2.0);
    const int top = floorOf(focus * (scaledHeight - height));
    // The part of the crop the scaled picture covers. Within focus 0…1 that is all of it; a
    // focus beyond leaves transparent rows, and one far beyond leaves nothing of the picture.
    const int x0 = std::max(0, left);
    const int y0 = std::max(0, top);
    const int x1 = std::min(ceilOf(scaledWidth), left + width);
    const int y1 = std::min(ceilOf(scaledHeight), top + height);
    if (x1 <= x0 || y1 <= y0)
        return {};

    // Only the source pixels under the crop are scaled: scaling the whole picture first would
    // allocate the full aspect-filled size, which for a sliver of a picture (1 × 4000 filling
    // 1920 × 1080) runs to gigabytes.
    const int sx0 = std::clamp(floorOf(x0 / factor), 0, image.width() - 1);
    const int sy0 = std::clamp(floorOf(y0 / factor), 0, image.height() - 1);
    const int sx1 = std::clamp(ceilOf(x1 / factor), sx0 + 1, image.width());
    const int sy1 = std::clamp(ceilOf(y1 / factor), sy0 + 1, image.height());
    const int offsetX = std::max(0, int(std::lround(x0 - sx0 * factor)));
    const int offsetY = std::max(0, int(std::lround(y0 - sy0 * factor)));
    const int cropWidth = x1 - x0;
    const int cropHeight = y1 - y0;
    // At least as large as the crop needs, so rounding never leaves a blank edge row or column.
    const int pieceWidth = std::max(int(std::lround((sx1 - sx0) * factor)), offsetX + cropWidth);
    const int pieceHeight = std::max(int(std::lround((sy1 - sy0) * factor)), offsetY + cropHeight);

    QImage piece = regionView(image, QRect(sx0, sy0, sx1 - sx0, sy1 - sy0))
                       .scaled(pieceWidth, pieceHeight, Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (piece.isNull())
        return {};
    // A copy fills whatever lies outside the piece with transparent pixels, which places the
    // covered part at its spot in a crop of exactly the asked size.
    return sharedCrop(std::move(piece),
                      QRect(offsetX - (x0 - left), offsetY - (y0 - top), width, height));
}

} // namespace brivel
