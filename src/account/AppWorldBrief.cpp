// SPDX-License-Identifier: MIT
#include "account/AppWorldBrief.h"

#include "recipe/ThemeRecipe.h"
#include "recipe/World.h"

namespace brivel {

std::optional<AppWorldBrief> AppWorldBrief::make(const ThemeRecipe &recipe)
{
    if (!recipe.art)
        return std::nullopt;
    const ThemeArt &art = *recipe.art;
    JSONValue::Array motifs;
    for (const QString &motif : art.motifs.value_or(QStringList()))
        motifs.append(motif);
    const JSONValue::Object artBrief{
        {QStringLiteral("subject"), art.subject},     {QStringLiteral("setting"), art.setting},
        {QStringLiteral("timeOfDay"), art.timeOfDay}, {QStringLiteral("weather"), art.weather},
        {QStringLiteral("medium"), art.medium},       {QStringLiteral("style"), art.style},
        {QStringLiteral("iconStyle"), art.iconStyle}, {QStringLiteral("motifs"), motifs},
    };
    const ThemePalette &palette = recipe.palette;
    const JSONValue::Object paletteBrief{
        {QStringLiteral("background"), palette.background.hexString()},
        {QStringLiteral("accent"), palette.accent.hexString()},
        {QStringLiteral("surface"), palette.surface.hexString()},
        {QStringLiteral("textPrimary"), palette.textPrimary.hexString()},
    };
    AppWorldBrief brief;
    brief.id = World::computeRecipeID(recipe);
    brief.json = JSONValue::Object{
        {QStringLiteral("id"), brief.id},
        {QStringLiteral("brief"), JSONValue::Object{{QStringLiteral("name"), recipe.name},
                                                    {QStringLiteral("art"), artBrief},
                                                    {QStringLiteral("palette"), paletteBrief}}},
    };
    return brief;
}

} // namespace brivel
