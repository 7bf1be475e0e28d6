// SPDX-License-Identifier: MIT
#pragma once

#include "style/ThemeColor.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

namespace brivel {

/// One entry per pixel in pixel-index order (y × width + x): true = the pixel is in the set.
using BoolMask = std::vector<bool>;
/// One entry per pixel in pixel-index order: 0 drops the pixel, 255 keeps it whole, values
/// between scale its alpha.
using ByteMask = std::vector<std::uint8_t>;

/// The in-memory picture every pixel tool works on: sRGB, 8 bits per channel, bytes red, green,
/// blue, alpha per pixel with alpha premultiplied, rows from the top, no padding between rows
/// (the byte order of QImage::Format_RGBA8888_Premultiplied).
///
/// Pictures come from outside (image models, imported worlds), so every operation checks its
/// arguments against the bitmap: a mask of the wrong length or a pixel outside the picture gives
/// an empty result instead of reading past the bytes. A plain value; every function is pure and
/// may run on any thread.
struct RGBABitmap
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width × height × 4 bytes

    /// `picture` drawn into a new bitmap of `width` × `height` (its own size when not given),
    /// stretched to fill it without keeping the aspect ratio, with smooth interpolation and in
    /// sRGB. None when a side is below 1 or the picture is null.
    static std::optional<RGBABitmap> init(const QImage &picture, std::optional<int> width = {},
                                          std::optional<int> height = {});

    /// The picture `bytes` encode, decoded as decodeImage does, where the decoder gives 32-bit
    /// pixels straight into the bitmap's own bytes: a large sheet takes one buffer, not a decoded
    /// picture and a copy. None when decodeImage gives no picture.
    static std::optional<RGBABitmap> decode(const QByteArray &bytes);

    /// A picture of these bytes (Format_RGBA8888_Premultiplied, sRGB). Null when the bitmap is
    /// inconsistent (a side below 1 or the wrong number of bytes).
    QImage makeImage() const;
    /// The pixels of `rect` (clipped to the bitmap) as a picture; null when nothing is left.
    QImage croppedImage(int x, int y, int cropWidth, int cropHeight) const;

    /// The un-premultiplied colour at (x, y), each component clamped to 0…1; transparent black
    /// for a pixel of alpha 0 and for a position outside the bitmap.
    ThemeColor color(int x, int y) const;
    /// The un-premultiplied colour of pixel `index`, as `color`.
    ThemeColor colorAt(int index) const;
    std::uint8_t alphaAt(int index) const { return pixels[std::size_t(index) * 4 + 3]; }

    int pixelCount() const { return width * height; }
    /// True when both sides are at least 1 and the byte count matches them.
    bool isValid() const;

    /// Erosion by the square of side 2 × radius + 1: an entry stays true exactly when the whole
    /// square centred on it lies inside the picture and is true in `mask`. Every pixel closer
    /// than `radius` to an edge becomes false. Cost independent of the radius. Empty when the
    /// mask does not have width × height entries.
    static BoolMask erode(const BoolMask &mask, int width, int height, int radius);

    /// The erosion radius that separates a painted object's solid interior from its soft rim:
    /// 1.5 px per 256 px of the shorter side, rounded, at least 1.
    int interiorRadius() const;

    /// This picture cut out with `mask`: alpha scaled by the mask except inside the solid
    /// interior (masked alpha ≥ 24, eroded), which keeps its own alpha so only the rim softens.
    /// Null when the mask does not have one entry per pixel.
    QImage applyMask(const ByteMask &mask) const;
    /// `mask` with every entry whose pixel's alpha is below `floor` set to 0. Empty when the
    /// mask does not have one entry per pixel.
    ByteMask gateMask(const ByteMask &mask, std::uint8_t floor) const;

    /// The pixels connected to the picture's edge through pixels for which `passes(index)` is
    /// true (4-neighbours). Seeds and visiting order are fixed so every tool floods alike:
    /// top and bottom rows, then left and right columns, last pushed first. Explicit stack, no
    /// recursion.
    template<typename PassTest>
    BoolMask borderFlood(PassTest passes) const;

    friend bool operator==(const RGBABitmap &, const RGBABitmap &) = default;
};

template<typename PassTest>
BoolMask RGBABitmap::borderFlood(PassTest passes) const
{
    if (!isValid())
        return {};
    const int count = pixelCount();
    BoolMask reached(count, false);
    std::vector<int> stack;
    stack.reserve(std::size_t(2 * (width + height)));
    for (int x = 0; x < width; ++x) {
        stack.push_back(x);
        stack.push_back((height - 1) * width + x);
    }
    for (int y = 0; y < height; ++y) {
        stack.push_back(y * width);
        stack.push_back(y * width + width - 1);
    }
    while (!stack.empty()) {
        const int index = stack.back();
        stack.pop_back();
        if (reached[index] || !passes(index))
            continue;
        reached[index] = true;
        const int x = index % width;
        if (x > 0)
            stack.push_back(index - 1);
        if (x < width - 1)
            stack.push_back(index + 1);
        if (index >= width)
            stack.push_back(index - width);
        if (index < count - width)
            stack.push_back(index + width);
    }
    return reached;
}

} // namespace brivel
