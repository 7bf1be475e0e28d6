// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"
#include "recipe/ThemeIcons.h"

#include <array>
#include <optional>
#include <utility>

namespace brivel {

/// The user's choice of desktop icon size. Raw values are the case names (`rawValue`,
/// `enumFromRawValue`, which takes exactly those five).
enum class DesktopIconSize {
    Small,
    Standard,
    Large,
    ExtraLarge,
    Showcase
};

/// The user's choice of when icon names show; "no choice" is an empty optional.
enum class DesktopNameVisibility {
    Always,
    OnHover,
    Never
};

/// The icon size in points a choice implies: 48, 128, 160 for small, large, extraLarge;
/// std::nullopt for standard (the world's own metrics) and showcase (sized from the screen).
std::optional<double> iconPoints(DesktopIconSize size);

/// The label placement a name choice selects: below, onHover, hidden.
LabelPlacement labelPlacement(DesktopNameVisibility names);

template<>
struct EnumRawValues<DesktopIconSize>
{
    static constexpr std::array values{
        std::pair{DesktopIconSize::Small, "small"},
        std::pair{DesktopIconSize::Standard, "standard"},
        std::pair{DesktopIconSize::Large, "large"},
        std::pair{DesktopIconSize::ExtraLarge, "extraLarge"},
        std::pair{DesktopIconSize::Showcase, "showcase"},
    };
};

template<>
struct EnumRawValues<DesktopNameVisibility>
{
    static constexpr std::array values{
        std::pair{DesktopNameVisibility::Always, "always"},
        std::pair{DesktopNameVisibility::OnHover, "onHover"},
        std::pair{DesktopNameVisibility::Never, "never"},
    };
};

} // namespace brivel
