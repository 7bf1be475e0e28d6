// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QHashFunctions>

#include <array>
#include <utility>

namespace brivel {

/// The action a wish plan names. JSON is the raw value (`rawValue`, `enumFromRawValue`); the plan's
/// schema lists the raw values in declaration order (`enumSchema<WishAction>`), and a string
/// outside them does not decode.
enum class WishAction {
    ApplyTheme,  // a new look
    PatchTheme,  // adjust the current look
    ApplyWorld,  // bring back a look from My Worlds
    Undo,        // go back to the previous look
    Reset,       // the user's original desktop
    Unsupported, // anything else
    BringToLife, // animate the current painting
};

template<>
struct EnumRawValues<WishAction>
{
    static constexpr std::array values{std::pair{WishAction::ApplyTheme, "applyTheme"},
                                       std::pair{WishAction::PatchTheme, "patchTheme"},
                                       std::pair{WishAction::ApplyWorld, "applyWorld"},
                                       std::pair{WishAction::Undo, "undo"},
                                       std::pair{WishAction::Reset, "reset"},
                                       std::pair{WishAction::Unsupported, "unsupported"},
                                       std::pair{WishAction::BringToLife, "bringToLife"}};
};

} // namespace brivel
