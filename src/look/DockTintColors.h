// SPDX-License-Identifier: MIT
#pragma once

#include "style/ThemeColor.h"

namespace brivel {

/// The colours used when real app icons are recoloured to match a world: the dark end, the
/// light end and the glow. Equal when all three colours are equal.
struct DockTintColors
{
    ThemeColor shadow{0, 0, 0, 1};
    ThemeColor highlight{1, 1, 1, 1};
    ThemeColor glow{1, 1, 1, 1};

    friend bool operator==(const DockTintColors &, const DockTintColors &) = default;
};

} // namespace brivel
