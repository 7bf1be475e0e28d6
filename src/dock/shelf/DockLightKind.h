// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/RecipeCoding.h"

#include <QHashFunctions>

namespace brivel {

/// The kind of light a painted Dock object gives: neon tubes; a live flame (candles, torches,
/// lanterns); electric lamps, lit signs and screens; or a glow from within (orbs, fireflies).
/// JSON form: the raw strings "neon", "flame", "bulb", "glow", in this order; matching is exact
/// and case-sensitive ("Neon" is no kind).
enum class DockLightKind { Neon, Flame, Bulb, Glow };

template<>
struct EnumRawValues<DockLightKind>
{
    static constexpr std::array values{std::pair{DockLightKind::Neon, "neon"},
                                       std::pair{DockLightKind::Flame, "flame"},
                                       std::pair{DockLightKind::Bulb, "bulb"},
                                       std::pair{DockLightKind::Glow, "glow"}};
};

} // namespace brivel
