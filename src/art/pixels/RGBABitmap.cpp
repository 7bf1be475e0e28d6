// SPDX-License-Identifier: MIT
#include "art/pixels/RGBABitmap.h"

#include "platform/files/ImageDecoding.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace brivel {

namespace {

constexpr QImage::Format kFormat = QImage::Format_RGBA8888_Premultiplied;

// Larger pictures than this cannot be indexed with an int pixel number; no painted picture
// comes near it.
constexpr qint64 kMaximumBytes = std::numeric_limits<int>::max();

QImage inSRGB(const QImage &picture)
{
    const QColorSpace space = picture.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        return picture.convertedToColorSpace(QColorSpace::SRgb);
    return picture;
}

// A pixel of one of the 32-bit formats decoders give (ARGB32 for a PNG with alpha, RGB32
// without) as the bitmap's four bytes, read as a little-endian word. The same bytes as QImage's
// conversion: qPremultiply is the rounding it uses.
inline quint32 bitmapWord(QRgb pixel, bool premultiplies, bool opaque)
{
    if (opaque)
        pixel |= 0xff000000u;
    // Most of a sheet is clear or solid, where premultiplying changes nothing.
    if (premultiplies && qAlpha(pixel) != 255)
        pixel = qAlpha(pixel) == 0 ? 0 : qPremultiply(pixel);
    // 0xAARRGGBB to the bytes red, green, blue, alpha: red and blue change places.
    return (pixel & 0xff00ff00u) | ((pixel >> 16) & 0xffu) | ((pixel & 0xffu) << 16);
}

// Whether bitmapWord takes pictures of `format` on this machine: its words' bytes fall in order
// only on a little-endian one.
bool takesWords(QImage::Format format)
{
    return Q_BYTE_ORDER == Q_LITTLE_ENDIAN
           && (format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied
               || format == QImage::Format_RGB32);
}

// The rows of a picture in a format bitmapWord takes appended to `pixels` as the bitmap's bytes,
// in one pass: converting the whole picture first makes a second copy of it, spread over Qt's
// thread pool when it is large, only for it to be copied again. False, with nothing appended,
// for any other format.
bool appendConvertedRows(const QImage &picture, std::vector<std::uint8_t> &pixels)
{
    const QImage::Format format = picture.format();
    if (!takesWords(format))
        return false;
    const bool premultiplies = format == QImage::Format_ARGB32;
    const bool opaque = format == QImage::Format_RGB32;
    const int w = picture.width();
    std::vector<quint32> row(static_cast<std::size_t>(w));
    for (int y = 0; y < picture.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < w; ++x)
            row[std::size_t(x)] = bitmapWord(in[x], premultiplies, opaque);
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(row.data());
        pixels.insert(pixels.end(), bytes, bytes + row.size() * 4);
    }
    return true;
}

} // namespace

std::optional<RGBABitmap> RGBABitmap::init(const QImage &picture, std::optional<int> width,
                                           std::optional<int> height)
{
    if (picture.isNull())
        return std::nullopt;
    const int w = width.value_or(picture.width());
    const int h = height.value_or(picture.height());
    if (w < 1 || h < 1 || qint64(w) * h * 4 > kMaximumBytes)
        return std::nullopt;

    const QImage source = inSRGB(picture);
    RGBABitmap bitmap;
    bitmap.width = w;
    bitmap.height = h;
    // Filled row by row as it grows: sized up front, a sheet's megabytes would be zeroed first.
    const std::size_t rowBytes = std::size_t(w) * 4;
    bitmap.pixels.reserve(rowBytes * std::size_t(h));
    if (source.size() == QSize(w, h) && appendConvertedRows(source, bitmap.pixels))
        return bitmap;

    QImage drawn;
    if (source.size() == QSize(w, h)) {
        // Same size: a format conversion is exact, where drawing would resample.
        drawn = source.convertToFormat(kFormat);
    } else {
        drawn = QImage(w, h, kFormat);
        if (drawn.isNull())
            return std::nullopt;
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, w, h), source);
    }
    if (drawn.isNull())
        return std::nullopt;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t *row = drawn.constScanLine(y);
        bitmap.pixels.insert(bitmap.pixels.end(), row, row + rowBytes);
    }
    return bitmap;
}

std::optional<RGBABitmap> RGBABitmap::decode(const QByteArray &bytes)
{
    RGBABitmap bitmap;
    const QImage picture = decodeImageInto(bytes, [&](QSize size) -> uchar * {
        if (qint64(size.width()) * size.height() * 4 > kMaximumBytes)
            return nullptr;
        bitmap.width = size.width();
        bitmap.height = size.height();
        bitmap.pixels.resize(std::size_t(size.width()) * std::size_t(size.height()) * 4);
        return bitmap.pixels.data();
    });
    if (picture.isNull())
        return std::nullopt;
    // Decoded into the bitmap's own bytes, which the picture shares: each word becomes the
    // bitmap's bytes where it stands. A sheet of the model's then takes one buffer of fresh
    // pages instead of two, and no copy.
    if (bitmap.isValid() && picture.constBits() == bitmap.pixels.data()
        && picture.size() == QSize(bitmap.width, bitmap.height)
        && picture.bytesPerLine() == qsizetype(bitmap.width) * 4 && takesWords(picture.format())) {
        const QImage::Format format = picture.format();
        const bool premultiplies = format == QImage::Format_ARGB32;
        const bool opaque = format == QImage::Format_RGB32;
        auto *words = reinterpret_cast<quint32 *>(bitmap.pixels.data());
        const std::size_t count = std::size_t(bitmap.pixelCount());
        for (std::size_t i = 0; i < count; ++i)
            words[i] = bitmapWord(words[i], premultiplies, opaque);
        return bitmap;
    }
    return init(picture);
}

bool RGBABitmap::isValid() const
{
    return width >= 1 && height >= 1 && qint64(width) * height * 4 <= kMaximumBytes
           && pixels.size() == std::size_t(width) * height * 4;
}

QImage RGBABitmap::makeImage() const
{
    return isValid() ? croppedImage(0, 0, width, height) : QImage();
}

QImage RGBABitmap::croppedImage(int x, int y, int cropWidth, int cropHeight) const
{
    if (!isValid())
        return {};
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    const int right = std::min(width, x + std::max(0, cropWidth));
    const int bottom = std::min(height, y + std::max(0, cropHeight));
    if (right <= left || bottom <= top)
        return {};
    QImage image(right - left, bottom - top, kFormat);
    if (image.isNull())
        return {};
    const std::size_t rowBytes = std::size_t(right - left) * 4;
    for (int row = top; row < bottom; ++row)
        std::memcpy(image.scanLine(row - top),
                    pixels.data() + (std::size_t(row) * width + left) * 4, rowBytes);
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

ThemeColor RGBABitmap::color(int x, int y) const
{
    if (!isValid() || x < 0 || y < 0 || x >= width || y >= height)
        return ThemeColor(0, 0, 0, 0);
    return colorAt(y * width + x);
}

ThemeColor RGBABitmap::colorAt(int index) const
{
    if (index < 0 || std::size_t(index) * 4 + 3 >= pixels.size())
        return ThemeColor(0, 0, 0, 0);
    const std::uint8_t *p = pixels.data() + std::size_t(index) * 4;
    const double a = p[3] / 255.0;
    if (a == 0)
        return ThemeColor(0, 0, 0, 0);
    // ThemeColor clamps every component (non-finite → 0), as a colour byte above its alpha
    // would otherwise read above 1.
    return ThemeColor(p[0] / 255.0 / a, p[1] / 255.0 / a, p[2] / 255.0 / a, a);
}

BoolMask RGBABitmap::erode(const BoolMask &mask, int width, int height, int radius)
{
    if (width < 1 || height < 1 || mask.size() != std::size_t(width) * height)
        return {};
    radius = std::max(0, radius);
    const int span = 2 * radius;
    BoolMask across(mask.size(), false);
    std::vector<int> run(std::size_t(std::max(width, height)));

    // Rows: a pixel survives when the run of true entries ending radius to its right is longer
    // than the square's side minus one.
    if (radius < width - radius) {
        for (int y = 0; y < height; ++y) {
            const std::size_t row = std::size_t(y) * width;
            int length = 0;
            for (int x = 0; x < width; ++x) {
                length = mask[row + x] ? length + 1 : 0;
                run[x] = length;
            }
            for (int x = radius; x <= width - radius - 1; ++x) {
                if (run[x + radius] > span)
                    across[row + x] = true;
            }
        }
    }

    BoolMask result(mask.size(), false);
    if (radius < height - radius) {
        for (int x = 0; x < width; ++x) {
            int length = 0;
            for (int y = 0; y < height; ++y) {
                length = across[std::size_t(y) * width + x] ? length + 1 : 0;
                run[y] = length;
            }
            for (int y = radius; y <= height - radius - 1; ++y) {
                if (run[y + radius] > span)
                    result[std::size_t(y) * width + x] = true;
            }
        }
    }
    return result;
}

int RGBABitmap::interiorRadius() const
{
    return std::max(1, int(std::lround(std::min(width, height) * 1.5 / 256)));
}

QImage RGBABitmap::applyMask(const ByteMask &mask) const
{
    if (!isValid() || mask.size() != std::size_t(pixelCount()))
        return {};
    const int count = pixelCount();

    std::vector<std::uint8_t> masked(std::size_t(count), 0);
    BoolMask solid(std::size_t(count), false);
    for (int i = 0; i < count; ++i) {
        masked[i] = std::uint8_t(mask[i] * alphaAt(i) / 255);
        solid[i] = masked[i] >= 24;
    }
    // The interior keeps the object's own alpha; only the rim takes the mask's soft values.
    const BoolMask interior = erode(solid, width, height, interiorRadius());

    RGBABitmap cut = *this;
    for (int i = 0; i < count; ++i) {
        std::uint8_t *p = cut.pixels.data() + std::size_t(i) * 4;
        const int alpha = p[3];
        const int newAlpha = interior[i] ? alpha : masked[i];
        if (alpha == 0 || newAlpha == 0) {
            std::memset(p, 0, 4);
            continue;
        }
        for (int c = 0; c < 3; ++c)
            p[c] = std::uint8_t(std::min(255, p[c] * newAlpha / alpha));
        p[3] = std::uint8_t(newAlpha);
    }
    return cut.makeImage();
}

ByteMask RGBABitmap::gateMask(const ByteMask &mask, std::uint8_t floor) const
{
    if (!isValid() || mask.size() != std::size_t(pixelCount()))
        return {};
    ByteMask gated(mask.size(), 0);
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (pixels[i * 4 + 3] >= floor)
            gated[i] = mask[i];
    }
    return gated;
}

} // namespace brivel
