// SPDX-License-Identifier: MIT
#pragma once

#include "style/FontCatalog.h"
#include "style/DockAppIcons.h"
#include "recipe/ThemeArt.h"
#include "recipe/ThemeDock.h"
#include "recipe/ThemeRecipe.h"

#include <QList>
#include <QStringList>

#include <utility>

namespace brivel {

/// The kind of world an art direction paints, as far as the Dock's look is concerned. No JSON
/// form. Declaration order is the order in which the kinds are tried.
enum class DockWorld {
    Pixel,
    Neon,
    Manuscript,
    RetroComputer,
    Ink,
    Painting,
    Clean
};

/// The seven rows of lower-case keywords that place an art direction in a world, one row per
/// world in declaration order, each row's keywords in the order they are tried. Fixed.
const QList<std::pair<DockWorld, QStringList>> &dockWorldKeywords();

/// The world of an art direction: the first keyword (rows in order, keywords in order) that the
/// lower-cased `medium` contains as a plain substring decides; only when none does is the
/// lower-cased `style` searched the same way; otherwise `Painting`.
DockWorld classifyDockWorld(const ThemeArt &art);

/// The dock part a recipe gets when it has none of its own (or only a stale plain one). Without
/// an art direction, or with a `Clean` one, the plain palette dock: glass in surfaceSecondary,
/// selectionStroke trims, frames after the icon backplate in the icons' plate colour, textPrimary
/// dots. Otherwise the world's own shelf, frame, trim and mark. `labelFont` is always the
/// recipe's label font; `appIcons` is always absent.
ThemeDock derivedDock(const ThemeRecipe &recipe);

/// True when `dock` is just the plain palette dock of `recipe` (glass, dot, and shelf, trim and
/// frame colours equal to the palette's surfaceSecondary, selectionStroke and the icons' plate
/// colour) while `recipe` has an art direction, so it must give way to the derived dock.
/// The icon frame, indicator colour, label font and app icons are not compared.
bool isDerivedDock(const ThemeDock &dock, const ThemeRecipe &recipe);

/// The dock part in effect: the recipe's own unless it is absent or `isDerivedDock`, else
/// `derivedDock(recipe)`.
ThemeDock resolvedDock(const ThemeRecipe &recipe);

/// The look of the real app icons in the Dock for `recipe`: the resolved dock part's own
/// `appIcons` when the recipe has a dock part that is not the stale plain one and that sets
/// them; otherwise chosen from the art direction's world (tinted pixelate 0.6 for pixel, tinted
/// glow 0.6 for neon, tinted gold 0.45 for manuscript, tinted duotone 0.45 for ink, framed gold
/// 0.45 otherwise and without art). Never absent.
DockAppIcons resolvedAppIcons(const ThemeRecipe &recipe);

/// `recipe` carrying over the app-icon look of `other`, the world it replaces: when `recipe` has
/// a dock part without `appIcons` and `other` has either an explicit look in its dock part or an
/// art direction, the copy's dock part gets `resolvedAppIcons(other)`. Otherwise `recipe` as it
/// is (no dock part, a look of its own, or nothing in `other` to carry over).
ThemeRecipe resolvingAppIcons(const ThemeRecipe &recipe, const ThemeRecipe &other);

} // namespace brivel
