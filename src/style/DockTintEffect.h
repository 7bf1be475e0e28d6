// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QHashFunctions>

namespace brivel {

/// The recolouring applied to real app icons shown `DockAppIconStyle::Tinted`. JSON form and
/// schema enum: the raw strings "gold", "sepia", "duotone", "pixelate", "glow", in this order.
enum class DockTintEffect {
    Gold,
    Sepia,
    Duotone,
    Pixelate,
    Glow
};

template<>
struct EnumRawValues<DockTintEffect>
{
    static constexpr std::array values{
        std::pair{DockTintEffect::Gold, "gold"}, std::pair{DockTintEffect::Sepia, "sepia"},
        std::pair{DockTintEffect::Duotone, "duotone"},
        std::pair{DockTintEffect::Pixelate, "pixelate"}, std::pair{DockTintEffect::Glow, "glow"}};
};

} // namespace brivel
