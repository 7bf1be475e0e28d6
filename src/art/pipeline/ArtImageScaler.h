// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

namespace brivel {

/// Fits a picture to a pixel size by aspect-filling and cropping, as the wallpaper cache, the
/// living-world maker and the thumbnails need. No state; any thread.
struct ArtImageScaler
{
    /// `image` scaled smoothly by max(width ÷ its width, height ÷ its height), so it covers the
    /// target, then cropped to `width` × `height`: centred horizontally; `focus` picks where the
    /// surplus height goes (0 keeps the top edge, 1 the bottom, 0.5 cuts both equally; not
    /// clamped). The crop is made integral outward (so a half-pixel offset adds a pixel) and
    /// kept inside the scaled picture. Null when a side of either is below 1, or nothing is left.
    static QImage scale(const QImage &image, int width, int height, double focus);
};

} // namespace brivel
