// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

namespace brivel {

/// Fits a picture to a pixel size by aspect-filling and cropping, as the wallpaper cache, the
/// living-world maker and the thumbnails need. No state; any thread.
struct ArtImageScaler
{
    /// `image` scaled smoothly by max(width ÷ its width, height ÷ its height), so it covers the
    /// target, then cropped to exactly `width` × `height`: centred horizontally; `focus` picks
    /// where the surplus height goes (0 keeps the top edge, 1 the bottom, 0.5 cuts both equally;
    /// not clamped). A fractional crop origin is rounded down. Where a focus outside 0…1 moves
    /// the crop past the scaled picture, those rows are transparent. Null when a side of either
    /// is below 1, or nothing of the picture is left in the crop.
    static QImage scale(const QImage &image, int width, int height, double focus);
};

} // namespace brivel
