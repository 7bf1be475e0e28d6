// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QHashFunctions>

namespace brivel {

/// How the Dock shows an app: the real icon in a themed frame, the real icon recoloured to match
/// the world, or an object painted for the world. JSON form and schema enum: the raw strings
/// "framed", "tinted", "painted", in this order (`rawValue`, `enumFromRawValue`, `enumSchema`).
enum class DockAppIconStyle {
    Framed,
    Tinted,
    Painted
};

template<>
struct EnumRawValues<DockAppIconStyle>
{
    static constexpr std::array values{std::pair{DockAppIconStyle::Framed, "framed"},
                                       std::pair{DockAppIconStyle::Tinted, "tinted"},
                                       std::pair{DockAppIconStyle::Painted, "painted"}};
};

} // namespace brivel
