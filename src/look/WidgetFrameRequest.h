// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeArt.h"
#include "recipe/ThemePalette.h"

#include <QString>

namespace brivel {

/// What a world's widget frame is painted from. Equal when all fields are equal.
struct WidgetFrameRequest
{
    QString recipeID;    // names the frame's folder in the store
    QString description; // one sentence describing the frame
    ThemeArt art;
    ThemePalette palette;

    friend bool operator==(const WidgetFrameRequest &, const WidgetFrameRequest &) = default;
};

} // namespace brivel
