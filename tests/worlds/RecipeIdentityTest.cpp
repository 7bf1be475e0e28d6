// SPDX-License-Identifier: MIT
#include "worlds/World.h"

#include "foundation/CanonicalJson.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace brivel {
namespace {

ThemeRecipe recipeWithArt()
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    ThemeArt art;
    art.subject = QStringLiteral("a lighthouse");
    recipe.art = art;
    return recipe;
}

TEST(RecipeIdentity, IsSixtyFourLowercaseHexDigitsAndIgnoresTheDock)
{
    const ThemeRecipe recipe = recipeWithArt();
    const QString id = World::computeRecipeID(recipe);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(id).hasMatch()) << id.toStdString();

    ThemeRecipe redesigned = recipe;
    redesigned.dock->shelf = DockShelf::Neon;
    EXPECT_EQ(World::computeRecipeID(redesigned), id);
    redesigned.dock.reset();
    EXPECT_EQ(World::computeRecipeID(redesigned), id);
}

TEST(RecipeIdentity, EveryOtherPartChangesIt)
{
    const ThemeRecipe base = recipeWithArt();
    const QString id = World::computeRecipeID(base);
    const std::pair<const char *, std::function<void(ThemeRecipe &)>> changes[] = {
        {"name", [](ThemeRecipe &r) { r.name += QLatin1Char('!'); }},
        {"mood", [](ThemeRecipe &r) { r.mood += QLatin1Char('!'); }},
        {"colour", [](ThemeRecipe &r) { r.palette.accent = ThemeColor(0.1, 0.2, 0.3); }},
        {"art subject", [](ThemeRecipe &r) { r.art->subject = QStringLiteral("a windmill"); }},
        {"no art", [](ThemeRecipe &r) { r.art.reset(); }},
        {"wallpaper angle", [](ThemeRecipe &r) { r.wallpaper.angle += 1; }},
    };
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        ThemeRecipe changed = base;
        change(changed);
        EXPECT_NE(World::computeRecipeID(changed), id);
    }
}

TEST(RecipeIdentity, ARecipeJsonCannotHoldIsNamedByItsName)
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.name = QStringLiteral("Storm");
    recipe.wallpaper.angle = std::numeric_limits<double>::infinity();
    EXPECT_EQ(World::computeRecipeID(recipe), sha256Hex(QByteArrayLiteral("Storm")));
}

} // namespace
} // namespace brivel
