// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"
#include "style/ThemeColor.h"

#include <QHashFunctions>

namespace brivel {

/// The kind of light a painted Dock object gives: neon tubes; a live flame (candles, torches,
/// lanterns); electric lamps, lit signs and screens; or a glow from within (orbs, fireflies).
/// JSON form: the raw strings "neon", "flame", "bulb", "glow", in this order; matching is exact
/// and case-sensitive ("Neon" is no kind: `enumFromRawValue<DockLightKind>` gives nothing).
enum class DockLightKind {
    Neon,
    Flame,
    Bulb,
    Glow
};

template<>
struct EnumRawValues<DockLightKind>
{
    static constexpr std::array values{
        std::pair{DockLightKind::Neon, "neon"}, std::pair{DockLightKind::Flame, "flame"},
        std::pair{DockLightKind::Bulb, "bulb"}, std::pair{DockLightKind::Glow, "glow"}};
};

/// The light colour of `kind` when nothing names one: neon "#FF4DBF", flame "#FF9E40", bulb
/// "#FFD999", glow "#BFD9FF". Pure; any thread.
ThemeColor defaultColor(DockLightKind kind);

} // namespace brivel
