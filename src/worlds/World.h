// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeRecipe.h"

#include <QString>

namespace brivel {

/// One saved world of My Worlds. So far only the recipe identity every per-world store keys by.
struct World
{
    /// 64 lowercase hex digits: SHA-256 of the recipe's canonical JSON without its dock part, so
    /// a world keeps its identifier when its Dock is redesigned. A recipe holding a number JSON
    /// cannot carry (NaN, infinity) is identified by its name's UTF-8 bytes instead. Pure, never
    /// fails.
    static QString computeRecipeID(const ThemeRecipe &recipe);
};

} // namespace brivel
