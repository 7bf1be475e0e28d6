// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

namespace brivel {

/// The inputs from which the Dock window decides whether the Dock shows: it shows while any of
/// them is true. Equal when all five are equal.
struct DockVisibility
{
    bool isDesktopClear = false; // no on-screen window covers the Dock band
    bool isPointerOverDock = false;
    bool isRevealedFromEdge = false; // the pointer rested in the edge zone, or a drag entered it
    bool isInUse = false;            // a menu, an open stack or fan, or the model holds it
    bool isAlwaysShown = false;      // the visibility mode is `alwaysShow`

    bool showsDock() const
    {
        return isDesktopClear || isPointerOverDock || isRevealedFromEdge || isInUse
               || isAlwaysShown;
    }
    friend bool operator==(const DockVisibility &, const DockVisibility &) = default;
};

/// Whether the Dock always shows or hides until asked for; stored under "brivelDock.visibility".
/// JSON form: the raw strings "alwaysShow" and "autoHide", in case order (`rawValue`,
/// `enumFromRawValue`, `allRawValues`); any other string does not decode.
enum class DockVisibilityMode {
    AlwaysShow,
    AutoHide
};

template<>
struct EnumRawValues<DockVisibilityMode>
{
    static constexpr std::array values{std::pair{DockVisibilityMode::AlwaysShow, "alwaysShow"},
                                       std::pair{DockVisibilityMode::AutoHide, "autoHide"}};
};

} // namespace brivel
