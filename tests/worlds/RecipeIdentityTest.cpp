// SPDX-License-Identifier: MIT
#include "recipe/World.h"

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
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(id).hasMatch())
        << id.toStdString();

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

TEST(RecipeIdentity, ANumberJsonCannotHoldCountsAsNull)
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.name = QStringLiteral("Storm");
    recipe.wallpaper.angle = std::numeric_limits<double>::infinity();
    const QString id = World::computeRecipeID(recipe);
    EXPECT_EQ(id.size(), 64);
    ThemeRecipe other = recipe;
    other.wallpaper.angle = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(World::computeRecipeID(other), id);
    other.mood += QLatin1Char('!');
    EXPECT_NE(World::computeRecipeID(other), id);
}

TEST(RecipeIdentity, IsTheSameInEveryRun)
{
    // Stored in every world.json and used as a key by every per-world store.
    EXPECT_EQ(World::computeRecipeID(recipeWithArt()).toStdString(),
              "f6b397a41babe1f179002339b727652d7a571fea3138cc01d606b46756f02f49");
}

} // namespace
} // namespace brivel
