// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeArt.h"
#include "recipe/ThemePalette.h"

#include <QString>

namespace brivel {

/// The world a symbol set is painted for. Equal when all four fields are equal.
struct AppSymbolWorld
{
    QString recipeID; // lower-case hex SHA-256 of the recipe; names the world's store folder
    QString name;     // display name, for the plan and log lines
    ThemeArt art;
    ThemePalette palette;

    friend bool operator==(const AppSymbolWorld &, const AppSymbolWorld &) = default;
};

} // namespace brivel
