// SPDX-License-Identifier: MIT
#include "art/palette/PaletteHarmonizer.h"
#include "foundation/Luminance.h"
#include "recipe/DockStyleMapping.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

using Swatch = ArtAnalysis::Swatch;

ThemeColor hex(const char *text)
{
    const auto color = ThemeColor::initHex(QString::fromLatin1(text));
    EXPECT_TRUE(color.has_value()) << text;
    return color.value_or(ThemeColor{});
}

const ThemeColor kHarmonyBlack(0, 0, 0);
const ThemeColor kHarmonyWhite(1, 1, 1);

// Whether `text` reads at 4.5:1 on `surface` laid over `backdrop`.
bool reads(const ThemeColor &text, const ThemeColor &surface, const ThemeColor &backdrop)
{
    const ThemeColor shown = surface.composited(backdrop);
    return contrastRatio(relativeLuminance(text.composited(shown)), relativeLuminance(shown))
           >= 4.5;
}

void expectNear(const ThemeColor &actual, const ThemeColor &expected)
{
    EXPECT_NEAR(actual.red(), expected.red(), 1e-9);
    EXPECT_NEAR(actual.green(), expected.green(), 1e-9);
    EXPECT_NEAR(actual.blue(), expected.blue(), 1e-9);
    EXPECT_NEAR(actual.alpha(), expected.alpha(), 1e-9);
}

// Every palette colour different, the surfaces translucent, so a mixed-up role or a lost alpha
// shows.
ThemeRecipe recipe()
{
    ThemeRecipe r = ThemeRecipe::defaultRecipe();
    r.name = QStringLiteral("Harbour at Dusk");
    r.palette.background = hex("#402010");
    r.palette.surface = hex("#202830CC");
    r.palette.surfaceSecondary = hex("#30303080");
    r.palette.textPrimary = hex("#F5F5F0");
    r.palette.textSecondary = hex("#606060");
    r.palette.accent = hex("#E0A02080");
    r.palette.selectionFill = hex("#FFFFFF33");
    r.palette.selectionStroke = hex("#FFFFFFAA");
    r.palette.shadow = hex("#00000066");
    return r;
}

ThemeArt neonArt()
{
    ThemeArt art;
    art.medium = QStringLiteral("neon signs in rain");
    art.style = QStringLiteral("cyberpunk");
    art.iconStyle = QStringLiteral("glowing tubes");
    return art;
}

// A dark picture with an orange swatch.
ArtAnalysis analysis()
{
    ArtAnalysis a;
    a.swatches = {{hex("#102030"), 0.6}, {hex("#E06010"), 0.3}, {hex("#808080"), 0.1}};
    a.labelBackdrop = hex("#102030");
    a.clockBackdrop = hex("#181818");
    a.pillBackdrop = hex("#402020");
    return a;
}

TEST(PaletteHarmonizer, FitsTheSixRolesToTheWallpaper)
{
    const ThemeRecipe input = recipe();
    const ArtAnalysis art = analysis();
    const ThemePalette &before = input.palette;
    const ThemePalette after = PaletteHarmonizer::harmonize(input, art).palette;

    EXPECT_EQ(after.background, art.labelBackdrop);
    EXPECT_EQ(after.textPrimary, before.textPrimary) << "already reads on the labels' backdrop";
    EXPECT_NE(after.textSecondary, before.textSecondary);
    EXPECT_TRUE(reads(after.textSecondary, art.labelBackdrop, kHarmonyBlack));
    // Each colour leans toward what it sits on, keeping its own alpha; here the text already
    // reads on both mixes, so they stand.
    EXPECT_EQ(after.accent,
              before.accent.mixed(hex("#E06010").withAlpha(before.accent.alpha()), 0.5));
    EXPECT_EQ(after.accent.alpha(), before.accent.alpha());
    EXPECT_EQ(after.surface,
              before.surface.mixed(art.clockBackdrop.withAlpha(before.surface.alpha()), 0.35));
    EXPECT_EQ(after.surface.alpha(), before.surface.alpha());
    EXPECT_EQ(after.surfaceSecondary,
              before.surfaceSecondary.mixed(
                  art.pillBackdrop.withAlpha(before.surfaceSecondary.alpha()), 0.35));
}

TEST(PaletteHarmonizer, SurfacesBecomeLegibleForTheNewTextOverTheirOwnBackdrops)
{
    ThemeRecipe input = recipe();
    input.palette.textPrimary = hex("#505050"); // lightened to read on the dark labels
    input.palette.surface = hex("#80808033");
    input.palette.surfaceSecondary = hex("#40404040");
    // One light and one dark backdrop, each way round, so that judging a surface over the other
    // one's backdrop shows.
    for (const bool lightClock : {true, false}) {
        SCOPED_TRACE(lightClock ? "light clock corner" : "light pill strip");
        ArtAnalysis art = analysis();
        art.clockBackdrop = lightClock ? kHarmonyWhite : hex("#181818");
        art.pillBackdrop = lightClock ? hex("#202020") : hex("#E0E0D0");
        const ThemePalette after = PaletteHarmonizer::harmonize(input, art).palette;

        EXPECT_GT(relativeLuminance(after.textPrimary),
                  relativeLuminance(input.palette.textPrimary));
        EXPECT_TRUE(reads(after.textPrimary, after.surface, art.clockBackdrop));
        EXPECT_TRUE(reads(after.textPrimary, after.surfaceSecondary, art.pillBackdrop));
        const ThemeColor &onLight = lightClock ? after.surface : after.surfaceSecondary;
        EXPECT_GE(onLight.alpha(), 0.7);
        EXPECT_LT(onLight.red(), 0.5) << "light text darkens its surface";
    }
}

TEST(PaletteHarmonizer, AccentFollowsTheMostSaturatedSwatchOfWeight)
{
    const ThemeRecipe input = recipe();
    const ThemeColor accent = input.palette.accent;
    const auto accentFor = [&input](QList<Swatch> swatches) {
        ArtAnalysis art = analysis();
        art.swatches = std::move(swatches);
        return PaletteHarmonizer::harmonize(input, art).palette.accent;
    };
    // A few pure red samples are a detail, not a colour of the picture: the black wins.
    EXPECT_EQ(accentFor({{kHarmonyBlack, 0.975}, {ThemeColor(1, 0, 0), 0.025}}),
              accent.mixed(kHarmonyBlack.withAlpha(accent.alpha()), 0.5));
    EXPECT_EQ(accentFor({{ThemeColor(1, 0, 0), 0.029}}), accent);
    EXPECT_EQ(accentFor({}), accent);
}

TEST(PaletteHarmonizer, MostSaturatedKeepsTheHeaviestOnATie)
{
    const ThemeColor grey = hex("#808080");
    const ThemeColor lightGrey = hex("#C0C0C0");
    const ThemeColor paleRed = ThemeColor(1, 0.5, 0.5);
    const ThemeColor deepRed = ThemeColor(0.5, 0, 0);
    const ThemeColor red = ThemeColor(1, 0, 0);
    const struct
    {
        const char *name;
        QList<Swatch> swatches;
        std::optional<ThemeColor> chosen;
    } cases[] = {
        {"none", {}, std::nullopt},
        {"all too small", {{red, 0.02}, {grey, 0.0299}}, std::nullopt},
        {"all grey: the heaviest",
         {{lightGrey, 0.5}, {grey, 0.4}, {kHarmonyBlack, 0.1}},
         lightGrey},
        {"black counts as grey", {{kHarmonyBlack, 0.7}, {grey, 0.3}}, kHarmonyBlack},
        {"more saturated later", {{paleRed, 0.6}, {red, 0.03}}, red},
        {"equally saturated: first", {{deepRed, 0.6}, {red, 0.4}}, deepRed},
        {"small one skipped", {{grey, 0.9}, {red, 0.01}, {paleRed, 0.09}}, paleRed},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PaletteHarmonizer::mostSaturated(c.swatches), c.chosen) << c.name;
}

TEST(PaletteHarmonizer, LegibleSurfaceStepsTowardTheFarGreyOnlyAsFarAsNeeded)
{
    const ThemeColor midGrey(0.46, 0.46, 0.46);
    const struct
    {
        const char *name;
        ThemeColor surface, text, backdrop, expected;
    } cases[] = {
        {"already legible, alpha kept below 0.7", ThemeColor(0, 0, 0, 0.5), kHarmonyWhite,
         hex("#333333"), ThemeColor(0, 0, 0, 0.5)},
        {"light text darkens one step", ThemeColor(0.5, 0.5, 0.5), kHarmonyWhite, kHarmonyBlack,
         ThemeColor(0.45, 0.45, 0.45)},
        {"dark text lightens three steps", ThemeColor(0.3, 0.3, 0.3), kHarmonyBlack, kHarmonyWhite,
         ThemeColor(0.51, 0.51, 0.51)},
        {"alpha rises from 0.7 with each step", ThemeColor(0.5, 0.5, 0.5, 0.2), kHarmonyWhite,
         kHarmonyWhite, ThemeColor(0.3, 0.3, 0.3, 0.82)},
        {"mid-grey text ends on white", midGrey, midGrey, kHarmonyBlack, kHarmonyWhite},
        {"translucent mid-grey text: pure white whatever it gives", ThemeColor(0.2, 0.4, 0.6, 0.5),
         midGrey.withAlpha(0.5), kHarmonyBlack, kHarmonyWhite},
        {"translucent mid-grey text: pure black whatever it gives", ThemeColor(0.2, 0.4, 0.6, 0.5),
         ThemeColor(0.47, 0.47, 0.47, 0.5), kHarmonyWhite, kHarmonyBlack},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(PaletteHarmonizer::legibleSurface(c.surface, c.text, c.backdrop), c.expected);
    }
    EXPECT_EQ(PaletteHarmonizer::legibleSurface(midGrey, midGrey, kHarmonyBlack), kHarmonyWhite)
        << "exactly";
}

TEST(PaletteHarmonizer, RecipeWithoutDockGetsTheDerivedDockOfItsOwnPalette)
{
    ThemeRecipe input = recipe();
    input.art = neonArt(); // a neon dock takes its colours from background and accent
    input.dock = std::nullopt;
    const ArtAnalysis art = analysis();
    const ThemeRecipe result = PaletteHarmonizer::harmonize(input, art);

    ThemeDock expected = derivedDock(input);
    expected.shelfColor = expected.shelfColor.mixed(
        art.pillBackdrop.withAlpha(expected.shelfColor.alpha()), 0.15);
    ASSERT_TRUE(result.dock);
    EXPECT_EQ(*result.dock, expected);
    EXPECT_EQ(result.dock->shelfColor.alpha(), derivedDock(input).shelfColor.alpha());
}

TEST(PaletteHarmonizer, OwnDockKeepsEverythingButItsShelfColour)
{
    ThemeRecipe input = recipe();
    ThemeDock own = *ThemeRecipe::defaultRecipe().dock;
    own.shelf = DockShelf::Wood;
    own.shelfColor = hex("#6B442999");
    input.dock = own;
    const ArtAnalysis art = analysis();
    const ThemeRecipe result = PaletteHarmonizer::harmonize(input, art);

    ASSERT_TRUE(result.dock);
    ThemeDock expected = own;
    expected.shelfColor =
        hex("#6B442999").mixed(art.pillBackdrop.withAlpha(own.shelfColor.alpha()), 0.15);
    EXPECT_EQ(*result.dock, expected);
}

TEST(PaletteHarmonizer, LeavesEverythingElseUntouched)
{
    ThemeRecipe input = recipe();
    input.art = neonArt();
    const ThemeRecipe copy = input;
    ThemeRecipe result = PaletteHarmonizer::harmonize(input, analysis());
    EXPECT_EQ(input, copy);

    // Put back the six roles and the dock: what remains must be the input.
    for (ThemeColor ThemePalette::*role :
         {&ThemePalette::background, &ThemePalette::surface, &ThemePalette::surfaceSecondary,
          &ThemePalette::textPrimary, &ThemePalette::textSecondary, &ThemePalette::accent})
        result.palette.*role = input.palette.*role;
    result.dock = input.dock;
    EXPECT_EQ(result, input);
}

} // namespace
} // namespace brivel
