// SPDX-License-Identifier: MIT
#include "art/pixels/ObjectRaster.h"

#include "foundation/ObjectBounds.h"
#include "art/pixels/SymbolIsolator.h"

#include <QColorSpace>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace brivel::ObjectRaster {

namespace {

// The solid share is measured on one fixed raster so its cost does not grow with the picture.
constexpr int kShareSide = 256;
constexpr double kMaximumMatchDistance = 0.12;

constexpr QImage::Format kFormat = QImage::Format_RGBA8888_Premultiplied;

} // namespace

// The reference and the candidates are compared on their object boxes, not their whole
// squares, so a piece re-cut with other margins still matches.
std::optional<RGBABitmap> boxThumbnail(const QImage &picture, int alphaThreshold)
{
    if (picture.isNull())
        return std::nullopt;
    const ObjectBounds bounds = ObjectBounds::measure(picture, alphaThreshold);
    const double width = picture.width();
    const double height = picture.height();
    const QRectF box(bounds.leadingInset * width,
                     (1 - bounds.bottomInset - bounds.heightShare) * height,
                     bounds.widthShare * width, bounds.heightShare * height);
    const QRect crop = box.toAlignedRect().intersected(picture.rect());
    if (crop.isEmpty())
        return std::nullopt;
    return RGBABitmap::init(picture.copy(crop), thumbnailSide, thumbnailSide);
}

double solidShare(const QImage &picture)
{
    const std::optional<RGBABitmap> bitmap = RGBABitmap::init(picture, kShareSide, kShareSide);
    if (!bitmap)
        return 0;
    // Background is what the edge reaches through nearly clear pixels; holes the object
    // encloses stay object area, so a closed ring is not mistaken for a solid disc.
    const BoolMask background = bitmap->borderFlood(
        [&](int index) { return bitmap->alphaAt(index) <= 23; });
    if (background.size() != std::size_t(bitmap->pixelCount()))
        return 0;
    int object = 0;
    int solid = 0;
    for (int i = 0; i < bitmap->pixelCount(); ++i) {
        if (background[i])
            continue;
        ++object;
        if (bitmap->alphaAt(i) > 249)
            ++solid;
    }
    return object == 0 ? 0 : double(solid) / object;
}

QImage firmInterior(const QImage &picture)
{
    std::optional<RGBABitmap> bitmap = RGBABitmap::init(picture);
    if (!bitmap)
        return {};
    const int count = bitmap->pixelCount();
    BoolMask solid(std::size_t(count), false);
    for (int i = 0; i < count; ++i)
        solid[i] = bitmap->alphaAt(i) > 23;
    // The radius scales with the picture so the soft antialiased rim is kept.
    const BoolMask interior = RGBABitmap::erode(solid, bitmap->width, bitmap->height,
                                                bitmap->interiorRadius());
    if (interior.size() != std::size_t(count))
        return {};

    for (int i = 0; i < count; ++i) {
        std::uint8_t *p = bitmap->pixels.data() + std::size_t(i) * 4;
        const int alpha = p[3];
        if (!interior[i] || alpha == 255)
            continue;
        // Interior pixels have alpha above 23, so the division is safe.
        for (int c = 0; c < 3; ++c)
            p[c] = std::uint8_t(std::min(255, p[c] * 255 / alpha));
        p[3] = 255;
    }
    return bitmap->makeImage();
}

QImage bestMatch(const QImage &reference, const QList<QImage> &sheets,
                 const SymbolIsolator &isolator)
{
    const std::optional<RGBABitmap> referenceThumbnail = boxThumbnail(reference, 24);
    if (!referenceThumbnail)
        return {};

    QImage best;
    double bestDistance = 0;
    for (const QImage &sheet : sheets) {
        const QList<QImage> candidates = isolator.instances(sheet);
        for (const QImage &candidate : candidates) {
            const std::optional<RGBABitmap> thumbnail = boxThumbnail(candidate, 24);
            if (!thumbnail)
                continue;
            const std::optional<double> distance = colorDistance(*referenceThumbnail, *thumbnail);
            if (!distance || *distance > kMaximumMatchDistance)
                continue;
            // Ties keep the earlier candidate.
            if (best.isNull() || *distance < bestDistance) {
                best = candidate;
                bestDistance = *distance;
            }
        }
    }
    if (best.isNull())
        return {};

    QImage firmed = firmInterior(best);
    if (firmed.isNull())
        firmed = best;
    return solidShare(firmed) >= solidLine ? firmed : QImage();
}

std::optional<double> colorDistance(const RGBABitmap &first, const RGBABitmap &second)
{
    constexpr int count = thumbnailSide * thumbnailSide;
    constexpr std::size_t bytes = std::size_t(count) * 4;
    const auto fits = [](const RGBABitmap &bitmap) {
        return bitmap.width == thumbnailSide && bitmap.height == thumbnailSide
               && bitmap.pixels.size() == bytes;
    };
    if (!fits(first) || !fits(second))
        return std::nullopt;

    int firstOpaque = 0;
    int secondOpaque = 0;
    int shared = 0;
    int differences = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t *a = first.pixels.data() + std::size_t(i) * 4;
        const std::uint8_t *b = second.pixels.data() + std::size_t(i) * 4;
        const bool aOpaque = a[3] >= 200;
        const bool bOpaque = b[3] >= 200;
        firstOpaque += aOpaque ? 1 : 0;
        secondOpaque += bOpaque ? 1 : 0;
        if (!aOpaque || !bOpaque)
            continue;
        ++shared;
        for (int c = 0; c < 3; ++c)
            differences += std::abs(int(a[c]) - int(b[c]));
    }
    // Colours only compare objects of much the same shape: an overlap that is small against
    // either object's own area says nothing.
    if (shared == 0 || double(shared) / std::max(1, firstOpaque) < 0.6
        || double(shared) / std::max(1, secondOpaque) < 0.6)
        return std::nullopt;
    return differences / 255.0 / (3.0 * shared);
}

PaintedImage scaledCopy(const PaintedImage &image, double side, double scale)
{
    if (image.isNull() || !(side > 0) || !(scale > 0))
        return image;
    const double pixels = std::round(side * scale);
    const QSize size = image.pixelSize();
    if (!(pixels >= 1) || std::max(size.width(), size.height()) <= pixels)
        return image;
    const int pixelSide = int(pixels);
    const PaintedImage copy = image.cachedPainting(pixelSide, [&image, pixelSide, scale] {
        const QImage scaled = downsample(image.image(), pixelSide);
        return scaled.isNull() ? PaintedImage() : PaintedImage(scaled, scale);
    });
    return copy.isNull() ? image : copy;
}

QImage downsample(const QImage &picture, int longestSide)
{
    if (picture.isNull() || longestSide < 1)
        return {};
    const double factor = double(longestSide) / std::max(picture.width(), picture.height());
    const double width = std::max(1.0, std::round(picture.width() * factor));
    const double height = std::max(1.0, std::round(picture.height() * factor));
    if (width * height * 4 > std::numeric_limits<int>::max())
        return {};

    // Smooth scaling averages over the source pixels when shrinking, so thin strokes survive.
    QImage scaled = picture.scaled(int(width), int(height), Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation);
    if (scaled.isNull())
        return {};
    if (scaled.format() != kFormat)
        scaled = scaled.convertToFormat(kFormat);
    const QColorSpace space = picture.colorSpace();
    scaled.setColorSpace(space.isValid() ? space : QColorSpace(QColorSpace::SRgb));
    scaled.setDevicePixelRatio(1.0);
    return scaled;
}

QImage silhouetteImage(const QImage &picture)
{
    std::optional<RGBABitmap> bitmap = RGBABitmap::init(picture);
    if (!bitmap)
        return {};
    const BoolMask outside = bitmap->borderFlood(
        [&](int index) { return bitmap->alphaAt(index) < 24; });
    if (outside.size() != std::size_t(bitmap->pixelCount()))
        return {};
    for (int i = 0; i < bitmap->pixelCount(); ++i)
        std::memset(bitmap->pixels.data() + std::size_t(i) * 4, outside[i] ? 0 : 255, 4);
    return bitmap->makeImage();
}

} // namespace brivel::ObjectRaster
