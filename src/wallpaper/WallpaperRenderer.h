// SPDX-License-Identifier: MIT
#pragma once

#include "wallpaper/WallpaperRendering.h"

#include <cstdint>

namespace brivel {

/// Draws a drawn wallpaper in point space (pixels / scale, top-left origin): the background of
/// its kind, then the pattern, the tint, the vignette and the film grain. Every random element
/// (stars, noise specks, pixel-grid cells, the grain tile) comes from a SplitMix64 generator
/// started at `kSeed` on each call, so the same wallpaper at the same size always gives the same
/// bytes. Keeps no state: any thread may call it, also several at once.
class WallpaperRenderer final : public WallpaperRendering
{
public:
    /// The generator's start for every render.
    static constexpr std::uint64_t kSeed = 0x5EEDB21Cu;

    /// None when nothing would be drawn (KeepCurrent with no pattern, tint, vignette or grain),
    /// when `width` or `height` is below 1, when `scale` is not a finite number above 0, or when
    /// the picture cannot be allocated. A step whose own geometry is not finite (a NaN angle, a
    /// NaN pattern scale, a star count beyond any integer) is skipped; the others still draw.
    std::optional<QImage> render(const ThemeWallpaper &wallpaper, int width, int height,
                                 double scale) const override;
};

} // namespace brivel
