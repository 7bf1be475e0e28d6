// SPDX-License-Identifier: MIT
#include "wish/WishPlanResolver.h"

#include "recipe/DockStyleMapping.h"
#include "wish/WishTestRecipes.h"

#include <gtest/gtest.h>

namespace brivel {

using namespace Qt::StringLiterals;
using WishPlanResolver::ResolutionError;

namespace {

struct ResolverSetup
{
    QSet<FontFamily> fonts = FontCatalog::systemOnly().availableSet();
    QSet<QString> paths = ThemeChange::allowedPaths(FontCatalog::systemOnly().available);

    ResolvedWish resolve(const WishPlan &plan, const ThemeRecipe &current) const
    {
        return WishPlanResolver::resolve(plan, current, fonts, paths);
    }

    // The recipe a patch resolves to; a test failure (and the current recipe) when it does not.
    ThemeRecipe patched(const QList<ThemeChange> &changes, const ThemeRecipe &current) const
    {
        WishPlan plan;
        plan.action = WishAction::PatchTheme;
        plan.patch = changes;
        try {
            const ResolvedWish wish = resolve(plan, current);
            if (const ThemeRecipe *recipe = wish.recipe())
                return *recipe;
            ADD_FAILURE() << describe(wish).toStdString();
        } catch (const ResolutionError &error) {
            ADD_FAILURE() << error.userMessage().toStdString();
        }
        return current;
    }
};

WishPlan planOf(WishAction action)
{
    WishPlan plan;
    plan.action = action;
    plan.reply = u"Sure."_s;
    return plan;
}

// The current world of the dock tests: art, but no dock part of its own.
ThemeRecipe docklessRecipe()
{
    ThemeRecipe recipe = test::wishTestRecipe();
    recipe.dock.reset();
    return recipe;
}

} // namespace

TEST(WishPlanResolver, PlansThatLackTheirDataFailWithTheTextsTheModelIsShown)
{
    const ResolverSetup setup;
    const ThemeRecipe current = test::wishTestRecipe();

    WishPlan noRecipe = planOf(WishAction::ApplyTheme);
    WishPlan noDock = planOf(WishAction::ApplyTheme);
    noDock.recipe = current;
    noDock.recipe->dock.reset();
    WishPlan noArtNoDock = noDock;
    noArtNoDock.recipe->art.reset();
    WishPlan emptyPatch = planOf(WishAction::PatchTheme);
    emptyPatch.patch = QList<ThemeChange>{};
    WishPlan unknownPath = planOf(WishAction::PatchTheme);
    unknownPath.patch = QList<ThemeChange>{{u"palette.accent"_s, u"#102030"_s}, {u"x.y"_s, u"1"_s}};
    WishPlan badValue = planOf(WishAction::PatchTheme);
    badValue.patch = QList<ThemeChange>{{u"palette.accent"_s, u"red"_s}};
    WishPlan blankQuery = planOf(WishAction::ApplyWorld);
    blankQuery.worldQuery = u" \n "_s;

    struct Case
    {
        const char *name;
        WishPlan plan;
        QString text;
    };
    const Case cases[] = {
        {"applyTheme without recipe", noRecipe, u"action applyTheme requires a complete recipe"_s},
        {"no dock", noDock,
         u"a new look requires recipe.dock (the themed dock: shelf, iconFrame, indicator, colors, labelFont)"_s},
        {"art checked first", noArtNoDock,
         u"a new look requires recipe.art (the painted wallpaper and icon direction)"_s},
        {"empty patch, no recipe", emptyPatch, u"action patchTheme requires a patch"_s},
        {"no patch at all", planOf(WishAction::PatchTheme),
         u"action patchTheme requires a patch"_s},
        {"unknown path", unknownPath,
         u"the patch does not apply to the current recipe: unknown path \u201Cx.y\u201D"_s},
        {"value the recipe cannot hold", badValue,
         u"the patch does not apply to the current recipe: palette.accent: "_s},
        {"blank world query", blankQuery,
         u"action applyWorld requires worldQuery (the words naming the saved world)"_s},
        {"no world query", planOf(WishAction::ApplyWorld),
         u"action applyWorld requires worldQuery (the words naming the saved world)"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const ResolvedWish wish = setup.resolve(c.plan, current);
            ADD_FAILURE() << "resolved to " << describe(wish).toStdString();
        } catch (const ResolutionError &error) {
            // A bad value's own description follows the prefix; only the prefix is ours.
            EXPECT_TRUE(error.userMessage().startsWith(c.text))
                << error.userMessage().toStdString();
            if (!c.text.endsWith(u": "_s)) {
                EXPECT_EQ(error.userMessage(), c.text);
            }
        }
    }
}

TEST(WishPlanResolver, ActionsWithoutARecipe)
{
    const ResolverSetup setup;
    const ThemeRecipe current = test::wishTestRecipe();

    WishPlan world = planOf(WishAction::ApplyWorld);
    world.worldQuery = u" cabin \n"_s;
    WishPlan life = planOf(WishAction::BringToLife);
    life.recipe = current; // ignored
    life.worldQuery = u"flags"_s;

    EXPECT_EQ(setup.resolve(world, current), ResolvedWish::applyWorld(u"cabin"_s));
    EXPECT_EQ(setup.resolve(life, current), ResolvedWish::bringToLife());
    EXPECT_EQ(setup.resolve(planOf(WishAction::Undo), current), ResolvedWish::undo());
    EXPECT_EQ(setup.resolve(planOf(WishAction::Reset), current), ResolvedWish::reset());
    EXPECT_EQ(setup.resolve(planOf(WishAction::Unsupported), current), ResolvedWish::unsupported());
}

TEST(WishPlanResolver, NewLookIsSanitisedAndItsArtScrubbed)
{
    const ResolverSetup setup;
    const ThemeRecipe current = test::wishTestRecipe();

    WishPlan plan = planOf(WishAction::ApplyTheme);
    plan.recipe = current;
    plan.recipe->name = u"   Totoro Forest   "_s;
    plan.recipe->art->subject = u"Totoro under a tree"_s;
    plan.recipe->dock->appIcons.reset();

    const ResolvedWish wish = setup.resolve(plan, current);
    ASSERT_TRUE(wish.recipe());
    EXPECT_EQ(wish.recipe()->name, u"Totoro Forest"_s); // the name is not art: only trimmed
    EXPECT_EQ(wish.recipe()->art->subject, u"a friendly forest spirit under a tree"_s);
    // A new look does not take over the replaced world's app-icon look.
    EXPECT_FALSE(wish.recipe()->dock->appIcons);

    // patchTheme without changes but with a recipe: a whole new look without the art and dock
    // checks, carrying the current look's app icons over.
    WishPlan whole = planOf(WishAction::PatchTheme);
    whole.patch = QList<ThemeChange>{};
    whole.recipe = ThemeRecipe::defaultRecipe();
    whole.recipe->dock->appIcons.reset();
    const ResolvedWish taken = setup.resolve(whole, current);
    ASSERT_TRUE(taken.recipe());
    EXPECT_FALSE(taken.recipe()->art);
    EXPECT_EQ(taken.recipe()->dock->appIcons, current.dock->appIcons);
}

TEST(WishPlanResolver, PatchChangesOnlyTheNamedFields)
{
    const ResolverSetup setup;
    const ThemeRecipe current = test::wishTestRecipe();

    ThemeRecipe newYorkClock = current;
    newYorkClock.typography.clock.family = FontFamily::NewYork;
    EXPECT_EQ(setup.patched({{u"typography.clock.family"_s, u"\"New York\""_s}}, current),
              newYorkClock);

    // A colour without its JSON quotes is the same colour.
    const ThemeRecipe quoted = setup.patched({{u"palette.accent"_s, u"\"#1A2B3C\""_s}}, current);
    EXPECT_NE(quoted, current);
    EXPECT_EQ(setup.patched({{u"palette.accent"_s, u"#1A2B3C"_s}}, current), quoted);

    // Two changes of one path: the later one wins.
    EXPECT_EQ(
        setup.patched({{u"palette.accent"_s, u"#FF0000"_s}, {u"palette.accent"_s, u"#1A2B3C"_s}},
                      current),
        quoted);

    // A list is replaced as a whole.
    const ThemeRecipe twoColours = setup.patched(
        {{u"wallpaper.colors"_s, uR"(["#102030", "#405060"])"_s}}, current);
    EXPECT_EQ(twoColours.wallpaper.colors.size(), 2);
}

TEST(WishPlanResolver, DocklessRecipeGetsADockOnlyWhenAPatchNamesIt)
{
    const ResolverSetup setup;
    const ThemeRecipe current = docklessRecipe();

    const ThemeRecipe wood = setup.patched({{u"dock.shelf"_s, u"wood"_s}}, current);
    ASSERT_TRUE(wood.dock);
    // The derived dock as the recipe's JSON holds it (colours to 8 bits a channel).
    ThemeDock expected = ThemeDock::fromJson(derivedDock(current).toJson());
    expected.shelf = DockShelf::Wood;
    expected.appIcons = resolvedAppIcons(current);
    EXPECT_EQ(*wood.dock, expected);

    // A palette change must not freeze a dock made from the old palette: the dock stays derived
    // and so follows the new colours.
    const ThemeRecipe recoloured = setup.patched({{u"palette.accent"_s, u"#1A2B3C"_s}}, current);
    EXPECT_FALSE(recoloured.dock);
    EXPECT_NE(recoloured.palette, current.palette);
}

TEST(ResolvingAppIcons, CarriesTheReplacedWorldsLookOnlyIntoADockWithoutOne)
{
    const ThemeRecipe other = test::wishTestRecipe(); // explicit look: tinted sepia 0.3
    ThemeRecipe withoutLook = test::wishTestRecipe();
    withoutLook.dock->appIcons.reset();
    ThemeRecipe plainOther = ThemeRecipe::defaultRecipe(); // neither a look nor art
    plainOther.dock->appIcons.reset();

    const ThemeRecipe carried = resolvingAppIcons(withoutLook, other);
    ASSERT_TRUE(carried.dock);
    EXPECT_EQ(carried.dock->appIcons, other.dock->appIcons);
    ThemeRecipe rest = carried;
    rest.dock->appIcons.reset();
    EXPECT_EQ(rest, withoutLook);

    // Other's art alone also gives a look: its resolved one.
    ThemeRecipe artOnly = docklessRecipe();
    EXPECT_EQ(resolvingAppIcons(withoutLook, artOnly).dock->appIcons, resolvedAppIcons(artOnly));

    EXPECT_EQ(resolvingAppIcons(docklessRecipe(), other), docklessRecipe());
    EXPECT_EQ(resolvingAppIcons(withoutLook, plainOther), withoutLook);
    ThemeRecipe ownLook = test::wishTestRecipe();
    ownLook.dock->appIcons = DockAppIcons{DockAppIconStyle::Painted, DockTintEffect::Glow, 0.5};
    EXPECT_EQ(resolvingAppIcons(ownLook, other), ownLook);
}

} // namespace brivel
