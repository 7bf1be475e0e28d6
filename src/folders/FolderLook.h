// SPDX-License-Identifier: MIT
#pragma once

#include "look/SceneFolderTokens.h"
#include "style/ThemeColor.h"

#include <QImage>
#include <QList>

#include <optional>

namespace brivel {

/// What one scene folder is drawn from: its painting, the frame colours, the frame swatch, a
/// picture standing in for a missing painting and a colour wash (`paintSceneFolderIcon` draws
/// it). Equal when the images are the same images (by cache key, not by pixels), the tokens are
/// equal and the wash is equal colour by colour.
struct FolderLook
{
    std::optional<QImage> vignette;
    SceneFolderTokens tokens;
    std::optional<QImage> swatch;
    std::optional<QImage> standIn;
    QList<ThemeColor> wash;

    friend bool operator==(const FolderLook &a, const FolderLook &b)
    {
        return sameImage(a.vignette, b.vignette) && a.tokens == b.tokens
               && sameImage(a.swatch, b.swatch) && sameImage(a.standIn, b.standIn)
               && a.wash == b.wash;
    }

private:
    static bool sameImage(const std::optional<QImage> &a, const std::optional<QImage> &b)
    {
        if (!a || !b)
            return a.has_value() == b.has_value();
        return a->cacheKey() == b->cacheKey();
    }
};

} // namespace brivel
