// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <array>

namespace brivel {

/// How desktop folders look: framed scene paintings of the current world, or plain folders.
/// Raw values "scene" and "classic"; declaration order is the listing order.
enum class DesktopFolderStyle {
    Scene,
    Classic
};

template<>
struct EnumRawValues<DesktopFolderStyle>
{
    static constexpr std::array values{std::pair{DesktopFolderStyle::Scene, "scene"},
                                       std::pair{DesktopFolderStyle::Classic, "classic"}};
};

} // namespace brivel
