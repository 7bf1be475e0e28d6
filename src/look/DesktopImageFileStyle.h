// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <array>

namespace brivel {

/// How picture files and documents look on the desktop: their own previews, paintings of the
/// world, or a plain preview. The raw values "realPreviews", "worldPaintings" and "plainPreview"
/// are stored under "desktop.imageFiles" and "desktop.documentFiles"; any other text (a
/// different letter case included) is no style. Declaration order is the listing order.
enum class DesktopImageFileStyle {
    RealPreviews,
    WorldPaintings,
    PlainPreview
};

template<>
struct EnumRawValues<DesktopImageFileStyle>
{
    static constexpr std::array values{
        std::pair{DesktopImageFileStyle::RealPreviews, "realPreviews"},
        std::pair{DesktopImageFileStyle::WorldPaintings, "worldPaintings"},
        std::pair{DesktopImageFileStyle::PlainPreview, "plainPreview"}};
};

} // namespace brivel
