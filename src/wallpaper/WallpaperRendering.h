// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeWallpaper.h"

#include <QImage>

#include <optional>

namespace brivel {

/// Draws a world's drawn (not painted) wallpaper into a picture of a given pixel size. The
/// wallpaper cache calls it off the main thread, so an implementation keeps no state between
/// calls; tests count calls through a fake.
class WallpaperRendering
{
public:
    virtual ~WallpaperRendering() = default;

    /// The wallpaper drawn into exactly `width` × `height` pixels at `scale` pixels per point
    /// (RGBA8888 premultiplied); none when there is nothing to draw or the size is empty.
    virtual std::optional<QImage> render(const ThemeWallpaper &wallpaper, int width, int height,
                                         double scale) const = 0;
};

} // namespace brivel
