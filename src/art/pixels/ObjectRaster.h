// SPDX-License-Identifier: MIT
#pragma once

#include "art/pixels/RGBABitmap.h"
#include "foundation/PaintedImage.h"

#include <QImage>
#include <QList>

#include <optional>

namespace brivel {

class SymbolIsolator;

/// Raster checks and raster copies of painted objects. Every check is a pure function safe on
/// any thread; the cached copies live in the source image's own cache (PaintedImage), at most
/// five per image, the oldest made dropped first.
namespace ObjectRaster {

/// Below this solid share a painted object counts as too thin or see-through to be a symbol.
inline constexpr double solidLine = 0.6;
/// The side of the thumbnails `colorDistance` compares.
inline constexpr int thumbnailSide = 48;

/// The share (0…1) of the object's area, enclosed holes included, that is solid paint
/// (alpha above 249), measured on a 256 × 256 raster. 0 when nothing is drawn or the picture
/// is null.
double solidShare(const QImage &picture);

/// `picture` with every half-transparent pixel well inside the object (alpha above 23 in the
/// whole square of side ~1.2 % of the picture around it) made opaque in its own colour; the
/// rim stays soft. Null when the picture cannot be drawn.
QImage firmInterior(const QImage &picture);

/// Among the objects `isolator` segments out of `sheets` (sheet after sheet, in order), the one
/// whose 48-pixel thumbnail is closest to `reference`'s (mean channel difference at most 0.12),
/// firmed; null when none is close enough or the firmed object is not solid enough.
QImage bestMatch(const QImage &reference, const QList<QImage> &sheets,
                 const SymbolIsolator &isolator);

/// The picture cropped to its object's box (ObjectBounds::measure at `alphaThreshold`, rounded
/// outwards) and drawn smoothly into a 48 × 48 sRGB bitmap; none when the crop or the bitmap
/// cannot be made. Objects cut with other margins thus compare alike.
std::optional<RGBABitmap> boxThumbnail(const QImage &picture, int alphaThreshold);

/// The mean per-channel difference (0…1) of the premultiplied colour bytes over the pixels
/// opaque (alpha ≥ 200) in both 48 × 48 thumbnails. None when either is not 48 × 48 with
/// 48 × 48 × 4 bytes, or when less than 60 % of either thumbnail's opaque pixels are opaque in
/// the other.
std::optional<double> colorDistance(const RGBABitmap &first, const RGBABitmap &second);

/// A copy of `image` `side` points on its longer side at display `scale` (round(side × scale)
/// pixels, point size = pixels / scale), cached: the same handle while it stays cached. The
/// image itself when it is null, the arguments are not positive or it is not larger than that.
PaintedImage scaledCopy(const PaintedImage &image, double side, double scale);

/// `picture` resampled smoothly so its longer side is `longestSide` pixels (each side at least
/// 1), in its own colour space (sRGB when it has none). Null for a null picture, a side below 1
/// or a result too large to allocate.
QImage downsample(const QImage &picture, int longestSide);

/// Opaque white wherever the picture cannot be reached from its edge through pixels of alpha
/// below 24 (the object with its enclosed holes filled), transparent elsewhere. Null when the
/// picture cannot be drawn.
QImage silhouetteImage(const QImage &picture);

} // namespace ObjectRaster

} // namespace brivel
