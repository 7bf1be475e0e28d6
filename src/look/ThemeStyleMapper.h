// SPDX-License-Identifier: MIT
#pragma once

#include "style/FontCatalog.h"
#include "look/DesktopStyle.h"
#include "look/DockStyle.h"
#include "recipe/ThemeRecipe.h"

namespace brivel {

/// Turns a world recipe into the runtime desktop style. The world engine keeps one mapper and
/// maps every recipe it stages, previews or shows; start-up maps the current world's recipe for
/// the first appearance. Pure: no state beyond the catalog, no threads, no failure.
struct ThemeStyleMapper
{
    FontCatalog fonts; // resolves every font of the style

    /// A copy of `DesktopStyle::standard()` with every field a recipe decides overwritten: icon
    /// metrics, labels, plates, tints and shadows, the grid, selection colours, the widget and
    /// pill looks, the Dock style, the scene-folder frame colours, the widget frame tokens (none
    /// when the recipe has no frame material in effect), the wallpaper, and the ambient
    /// particles (in force with no effect; the recipe's own as suggested). Expects a sanitised
    /// recipe: it clamps nothing.
    DesktopStyle map(const ThemeRecipe &recipe) const;
};

/// The runtime Dock style of `recipe` from its resolved dock part and palette: the dock part's
/// materials and colours, the running-app mark made readable on the shelf over the backdrop,
/// the label fill at least 92 % shelf over the backdrop with the palette's text readable on it,
/// the label font at 13 points through `catalog`, the icons' size scale clamped to 0.9…1.1,
/// `resolvedAppIcons` and the tint colours. Never a frame material. Pure.
DockStyle dockStyle(const ThemeRecipe &recipe, const FontCatalog &catalog);

} // namespace brivel
