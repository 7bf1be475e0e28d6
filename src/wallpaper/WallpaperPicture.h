// SPDX-License-Identifier: MIT
#pragma once

#include "wallpaper/WallpaperImageCache.h"

namespace brivel {

/// A painted wallpaper picture as the wallpaper layer shows it. Two pictures are equal when they
/// hold the very same image (both without one counts as equal) at equal scales: a picture made
/// again from the same painting is a new version, however alike its pixels.
struct WallpaperPicture
{
    WallpaperImageCache::Entry entry;

    friend bool operator==(const WallpaperPicture &a, const WallpaperPicture &b)
    {
        const bool sameImage = a.entry.image.has_value() == b.entry.image.has_value()
                               && (!a.entry.image
                                   || a.entry.image->cacheKey() == b.entry.image->cacheKey());
        return sameImage && a.entry.scale == b.entry.scale;
    }
};

} // namespace brivel
