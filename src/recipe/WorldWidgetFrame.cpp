// SPDX-License-Identifier: MIT
#include "recipe/WorldWidgetFrame.h"

#include "recipe/DockStyleMapping.h"
#include "style/RecipeCoding.h"

#include <QStringList>

namespace brivel {

namespace {

WidgetFrameMaterial frameMaterialFor(DockShelf shelf)
{
    switch (shelf) {
    case DockShelf::Glass:
        return WidgetFrameMaterial::Glass;
    case DockShelf::Wood:
        return WidgetFrameMaterial::Wood;
    case DockShelf::Stone:
        return WidgetFrameMaterial::Stone;
    case DockShelf::Parchment:
        return WidgetFrameMaterial::Parchment;
    case DockShelf::Paper:
        return WidgetFrameMaterial::Paper;
    case DockShelf::Metal:
        return WidgetFrameMaterial::Metal;
    case DockShelf::Neon:
        return WidgetFrameMaterial::Neon;
    case DockShelf::Pixel:
        return WidgetFrameMaterial::Pixel;
    case DockShelf::Bevel:
        return WidgetFrameMaterial::Bevel;
    }
    return WidgetFrameMaterial::Glass;
}

} // namespace

std::optional<WidgetFrameMaterial> widgetFrameMaterial(const ThemeRecipe &recipe)
{
    if (recipe.widget.frame)
        return recipe.widget.frame;
    if (!recipe.art)
        return std::nullopt;
    // Widgets are framed in the same material the Dock's shelf is made of, so the two match.
    return frameMaterialFor(resolvedDock(recipe).shelf);
}

std::optional<QString> widgetFramePhrase(const ThemeRecipe &recipe)
{
    if (!recipe.art)
        return std::nullopt;
    const ThemeArt &art = *recipe.art;
    if (art.widgetFrame)
        return *art.widgetFrame;

    const std::optional<WidgetFrameMaterial> material = widgetFrameMaterial(recipe);
    QString phrase = QStringLiteral("a ") + rawValue(*material)
                     + QStringLiteral(" frame in the style of ") + art.iconStyle;
    if (art.motifs) {
        const QString ornaments = art.motifs->mid(0, 3).join(QStringLiteral(", "));
        if (!ornaments.isEmpty())
            phrase += QStringLiteral(", ornamented with ") + ornaments;
    }
    return phrase;
}

} // namespace brivel
