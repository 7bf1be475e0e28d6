// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeRecipe.h"
#include "recipe/ThemeWidget.h"

#include <QString>

#include <optional>

namespace brivel {

/// The frame material in effect around the desktop widgets of `recipe`: the widget part's own
/// frame when it names one; none when the recipe has no art direction; otherwise the material
/// named like the shelf of the resolved dock part. Carpet only ever comes from the widget part.
std::optional<WidgetFrameMaterial> widgetFrameMaterial(const ThemeRecipe &recipe);

/// The short English description of the widget frame handed to the frame painter; none when the
/// recipe has no art direction (no frame is painted then). The art direction's own
/// `widgetFrame` text wins, unchanged, even when empty; otherwise
/// "a <material> frame in the style of <iconStyle>", followed by
/// ", ornamented with <up to three motifs joined by ", ">" when that list is not empty.
std::optional<QString> widgetFramePhrase(const ThemeRecipe &recipe);

} // namespace brivel
