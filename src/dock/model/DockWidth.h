// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

namespace brivel {

/// How long the shelf is: the whole screen edge, or as long as its tiles need. Raw strings
/// "fullWidth" and "fitToIcons", in case order; JSON form the raw string.
enum class DockWidth {
    FullWidth,
    FitToIcons
};

template<>
struct EnumRawValues<DockWidth>
{
    static constexpr std::array values{std::pair{DockWidth::FullWidth, "fullWidth"},
                                       std::pair{DockWidth::FitToIcons, "fitToIcons"}};
};

} // namespace brivel
