// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

namespace brivel {

/// How minimized windows show in the Dock: one Minimized Windows tile, or a card each. Raw
/// strings "collected" and "separateCards" (`rawValue`, `enumFromRawValue`).
enum class MinimizedWindowsStyle {
    Collected,
    SeparateCards
};

template<>
struct EnumRawValues<MinimizedWindowsStyle>
{
    static constexpr std::array values{
        std::pair{MinimizedWindowsStyle::Collected, "collected"},
        std::pair{MinimizedWindowsStyle::SeparateCards, "separateCards"}};
};

} // namespace brivel
