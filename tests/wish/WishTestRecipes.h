// SPDX-License-Identifier: MIT
#pragma once

#include "style/FontCatalog.h"
#include "recipe/RecipeSanitizer.h"
#include "recipe/ThemeChange.h"
#include "recipe/ThemeRecipe.h"

#include <QJsonDocument>
#include <QString>

namespace brivel::test {

/// A clean art direction: nothing in it for the prompt scrubber to rewrite.
inline ThemeArt wishTestArt()
{
    ThemeArt art;
    art.subject = QStringLiteral("a log cabin");
    art.setting = QStringLiteral("snowy pines");
    art.timeOfDay = QStringLiteral("dusk");
    art.weather = QStringLiteral("light snow");
    art.medium = QStringLiteral("gouache illustration");
    art.style = QStringLiteral("warm window light");
    art.iconStyle = QStringLiteral("carved wooden tokens");
    art.motifs = QStringList{QStringLiteral("lanterns")};
    return art;
}

/// A whole world with art and a designed dock of its own (explicit app-icon look), already
/// sanitised, so resolving a patch of it changes nothing but the patched field.
inline ThemeRecipe wishTestRecipe()
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.name = QStringLiteral("Ember Cabin");
    recipe.mood = QStringLiteral("A warm cabin in falling snow.");
    recipe.art = wishTestArt();
    ThemeDock dock = *recipe.dock;
    dock.shelf = DockShelf::Wood;
    dock.iconFrame = DockIconFrame::Carved;
    dock.indicator = DockIndicator::Glow;
    dock.appIcons = DockAppIcons{DockAppIconStyle::Tinted, DockTintEffect::Sepia, 0.3};
    recipe.dock = dock;
    return RecipeSanitizer::sanitized(recipe, FontCatalog::systemOnly().availableSet());
}

/// The compact JSON text of `recipe`, as a model sends a nested value written as a string.
inline QString recipeText(const ThemeRecipe &recipe)
{
    return QString::fromUtf8(QJsonDocument(recipe.toJson()).toJson(QJsonDocument::Compact));
}

} // namespace brivel::test
