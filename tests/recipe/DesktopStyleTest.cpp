// SPDX-License-Identifier: MIT
#include "look/DesktopAppearance.h"
#include "look/DesktopStyle.h"
#include "look/WidgetFrameTokens.h"
#include "foundation/Luminance.h"
#include "look/SceneFolderTokens.h"
#include "recipe/DockStyleMapping.h"
#include "recipe/RecipeTestValues.h"
#include "recipe/ThemeRecipe.h"
#include "look/ThemeStyleMapper.h"
#include "recipe/WorldWidgetFrame.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

using test::hex;
const ThemeColor kClear{0, 0, 0, 0};

void expectColorNear(const ThemeColor &actual, const ThemeColor &expected)
{
    EXPECT_NEAR(actual.red(), expected.red(), 1e-9);
    EXPECT_NEAR(actual.green(), expected.green(), 1e-9);
    EXPECT_NEAR(actual.blue(), expected.blue(), 1e-9);
    EXPECT_NEAR(actual.alpha(), expected.alpha(), 1e-9);
}

// A plain recipe without art direction or named widget frame, so no widget frame is in effect
// unless a test asks for one.
ThemeRecipe plainRecipe()
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.art.reset();
    recipe.widget.frame.reset();
    recipe.icons.sizeScale = 1;
    recipe.icons.labelPlacement = LabelPlacement::Below;
    recipe.typography.label.sizeScale = 1;
    recipe.grid.density = GridDensity::Regular;
    return recipe;
}

DesktopStyle mapped(const ThemeRecipe &recipe)
{
    return ThemeStyleMapper{FontCatalog::systemOnly()}.map(recipe);
}

// --- Mapping: icons and grid ---------------------------------------------------------------

struct GridCase
{
    const char *name;
    double iconScale;
    double labelScale;
    GridDensity density;
    LabelPlacement placement;
    double iconSize;
    QSizeF cell;
    QSizeF spacing;
};

class MappingGrid : public ::testing::TestWithParam<GridCase>
{};

TEST_P(MappingGrid, SizesIconsCellsAndGaps)
{
    const GridCase &c = GetParam();
    ThemeRecipe recipe = plainRecipe();
    recipe.icons.sizeScale = c.iconScale;
    recipe.typography.label.sizeScale = c.labelScale;
    recipe.grid.density = c.density;
    recipe.icons.labelPlacement = c.placement;

    const DesktopStyle style = mapped(recipe);
    EXPECT_DOUBLE_EQ(style.iconSize, c.iconSize);
    EXPECT_EQ(style.cellSize, c.cell);
    EXPECT_EQ(style.gridSpacing, c.spacing);
    EXPECT_EQ(style.labelPlacement, c.placement);
}

INSTANTIATE_TEST_SUITE_P(Cases, MappingGrid,
                         ::testing::Values(GridCase{"regular_below",
                                                    1,
                                                    1,
                                                    GridDensity::Regular,
                                                    LabelPlacement::Below,
                                                    64,
                                                    {100, 104},
                                                    {4, 8}},
                                           GridCase{"regular_hidden",
                                                    1,
                                                    1,
                                                    GridDensity::Regular,
                                                    LabelPlacement::Hidden,
                                                    64,
                                                    {100, 76},
                                                    {4, 8}},
                                           GridCase{"regular_on_hover",
                                                    1,
                                                    1,
                                                    GridDensity::Regular,
                                                    LabelPlacement::OnHover,
                                                    64,
                                                    {100, 104},
                                                    {4, 8}},
                                           GridCase{"compact_big_labels",
                                                    1,
                                                    1.5,
                                                    GridDensity::Compact,
                                                    LabelPlacement::Below,
                                                    64,
                                                    {88, 124},
                                                    {2, 4}},
                                           GridCase{"airy_large_icons",
                                                    1.5,
                                                    1,
                                                    GridDensity::Airy,
                                                    LabelPlacement::Below,
                                                    96,
                                                    {156, 136},
                                                    {12, 18}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DesktopStyleMapping, IconShadowFollowsStrength)
{
    ThemeRecipe recipe = plainRecipe();
    recipe.palette.shadow = hex("#10203080");

    recipe.icons.shadow = 0;
    DesktopStyle style = mapped(recipe);
    EXPECT_EQ(style.iconShadowColor, kClear);
    EXPECT_DOUBLE_EQ(style.iconShadowRadius, 0);
    EXPECT_EQ(style.iconShadowOffset, QSizeF(0, 0));

    recipe.icons.shadow = 0.5;
    style = mapped(recipe);
    EXPECT_EQ(style.iconShadowColor, recipe.palette.shadow);
    EXPECT_DOUBLE_EQ(style.iconShadowRadius, 5);
    EXPECT_EQ(style.iconShadowOffset, QSizeF(0, 2));
}

TEST(DesktopStyleMapping, CopiesIconLabelAndSelectionLooks)
{
    ThemeRecipe recipe = plainRecipe();
    recipe.grid.alignment = GridAlignment::Left;
    recipe.icons.backplate = IconBackplate::Squircle;
    recipe.icons.plateColor = hex("#12345678");
    recipe.icons.tintMode = IconTintMode::Duotone;
    recipe.icons.tintColors = {hex("#111111"), hex("#EEEEEE")};
    recipe.typography.label.letterCase = LetterCase::Uppercase;
    recipe.typography.label.tracking = 1.5;
    recipe.typography.label.sizeScale = 1.25;

    const DesktopStyle style = mapped(recipe);
    EXPECT_EQ(style.gridAlignment, GridAlignment::Left);
    EXPECT_EQ(style.iconBackplate, IconBackplate::Squircle);
    EXPECT_EQ(style.iconPlateColor, recipe.icons.plateColor);
    EXPECT_EQ(style.iconTintMode, IconTintMode::Duotone);
    EXPECT_EQ(style.iconTintColors, recipe.icons.tintColors);
    EXPECT_EQ(style.labelCase, TextCase::Uppercase);
    EXPECT_DOUBLE_EQ(style.labelTracking, 1.5);
    EXPECT_DOUBLE_EQ(style.labelFont.pointSizeF(), 15);
    EXPECT_EQ(style.labelColor, recipe.palette.textPrimary);
    EXPECT_EQ(style.labelShadowColor, recipe.palette.shadow);
    EXPECT_EQ(style.selectionFill, recipe.palette.selectionFill);
    EXPECT_EQ(style.selectionStroke, recipe.palette.selectionStroke);
}

TEST(DesktopStyleMapping, LetterCaseAsIsGivesNoTextCase)
{
    ThemeRecipe recipe = plainRecipe();
    recipe.typography.label.letterCase = LetterCase::AsIs;
    recipe.typography.clock.letterCase = LetterCase::Lowercase;
    recipe.typography.widget.letterCase = LetterCase::AsIs;
    const DesktopStyle style = mapped(recipe);
    EXPECT_FALSE(style.labelCase.has_value());
    EXPECT_EQ(style.widgetTimeCase, TextCase::Lowercase);
    EXPECT_FALSE(style.widgetDateCase.has_value());
}

// --- Mapping: widgets and pill -------------------------------------------------------------

struct WidgetSizeCase
{
    const char *name;
    double clockScale;
    double paddingScale;
    bool showDate;
    WidgetCornerStyle corner;
    QSizeF size;
    double cornerRadius;
};

class MappingWidgetSize : public ::testing::TestWithParam<WidgetSizeCase>
{};

TEST_P(MappingWidgetSize, SizesTheWidgetAndItsCorners)
{
    const WidgetSizeCase &c = GetParam();
    ThemeRecipe recipe = plainRecipe();
    recipe.typography.clock.sizeScale = c.clockScale;
    recipe.widget.paddingScale = c.paddingScale;
    recipe.widget.showDate = c.showDate;
    recipe.widget.cornerStyle = c.corner;

    const DesktopStyle style = mapped(recipe);
    EXPECT_DOUBLE_EQ(style.widgetSize.width(), c.size.width());
    EXPECT_DOUBLE_EQ(style.widgetSize.height(), c.size.height());
    EXPECT_DOUBLE_EQ(style.widgetCornerRadius, c.cornerRadius);
    EXPECT_EQ(style.clockShowsDate, c.showDate);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MappingWidgetSize,
    ::testing::Values(
        WidgetSizeCase{"standard", 1, 1, true, WidgetCornerStyle::Rounded, {220, 96}, 18},
        WidgetSizeCase{"no_date", 1, 1, false, WidgetCornerStyle::Sharp, {220, 68}, 4},
        WidgetSizeCase{
            "small_clock_keeps_width", 0.8, 1, true, WidgetCornerStyle::Rounded, {220, 86.4}, 18},
        WidgetSizeCase{
            "big_clock_widens", 1.2, 1, true, WidgetCornerStyle::Rounded, {264, 105.6}, 18},
        WidgetSizeCase{"pill_is_half_height", 1, 1, true, WidgetCornerStyle::Pill, {220, 96}, 48}),
    [](const auto &info) { return std::string(info.param.name); });

enum class Shade {
    Clear,
    PaletteShadow,
    Accent
};

struct MaterialCase
{
    const char *name;
    WidgetMaterial material;
    ThemeColor surface;
    double border;
    double shadow;
    ThemeColor fill;
    double borderWidth;
    bool borderIsAccent; // else the palette's selection stroke
    Shade shadowColor;
    double shadowRadius;
};

class MappingWidgetMaterial : public ::testing::TestWithParam<MaterialCase>
{};

TEST_P(MappingWidgetMaterial, DrawsTheSurfaceOfItsMaterial)
{
    const MaterialCase &c = GetParam();
    ThemeRecipe recipe = plainRecipe();
    recipe.palette.surface = c.surface;
    recipe.palette.accent = hex("#FF8800");
    recipe.palette.selectionStroke = hex("#FFFFFF66");
    recipe.palette.shadow = hex("#000000BF");
    recipe.widget.material = c.material;
    recipe.widget.borderWidth = c.border;
    recipe.widget.shadow = c.shadow;

    const DesktopStyle style = mapped(recipe);
    EXPECT_EQ(style.widgetMaterial, c.material);
    EXPECT_EQ(style.widgetFill, c.fill);
    EXPECT_DOUBLE_EQ(style.widgetBorderWidth, c.borderWidth);
    EXPECT_EQ(style.widgetBorderColor,
              c.borderIsAccent ? recipe.palette.accent : recipe.palette.selectionStroke);
    switch (c.shadowColor) {
    case Shade::Clear:
        EXPECT_EQ(style.widgetShadowColor, kClear);
        break;
    case Shade::PaletteShadow:
        EXPECT_EQ(style.widgetShadowColor, recipe.palette.shadow);
        break;
    case Shade::Accent:
        EXPECT_EQ(style.widgetShadowColor, recipe.palette.accent);
        break;
    }
    EXPECT_DOUBLE_EQ(style.widgetShadowRadius, c.shadowRadius);
}

INSTANTIATE_TEST_SUITE_P(Cases, MappingWidgetMaterial,
                         ::testing::Values(MaterialCase{"glass_keeps_low_alpha",
                                                        WidgetMaterial::Glass,
                                                        {0.1, 0.2, 0.3, 0.3},
                                                        0,
                                                        0,
                                                        {0.1, 0.2, 0.3, 0.3},
                                                        0,
                                                        false,
                                                        Shade::Clear,
                                                        0},
                                           MaterialCase{"glass_caps_high_alpha",
                                                        WidgetMaterial::Glass,
                                                        {0.1, 0.2, 0.3, 0.8},
                                                        2,
                                                        0.5,
                                                        {0.1, 0.2, 0.3, 0.45},
                                                        2,
                                                        false,
                                                        Shade::PaletteShadow,
                                                        9},
                                           MaterialCase{"solid_is_opaque",
                                                        WidgetMaterial::Solid,
                                                        {0.1, 0.2, 0.3, 0.5},
                                                        1,
                                                        0,
                                                        {0.1, 0.2, 0.3, 1},
                                                        1,
                                                        true,
                                                        Shade::Clear,
                                                        0},
                                           MaterialCase{"outline_border_at_least_one",
                                                        WidgetMaterial::Outline,
                                                        {0.1, 0.2, 0.3, 0.5},
                                                        0,
                                                        0,
                                                        {0, 0, 0, 0},
                                                        1,
                                                        true,
                                                        Shade::Clear,
                                                        0},
                                           MaterialCase{"outline_keeps_wider_border",
                                                        WidgetMaterial::Outline,
                                                        {0.1, 0.2, 0.3, 0.5},
                                                        2.5,
                                                        1,
                                                        {0, 0, 0, 0},
                                                        2.5,
                                                        true,
                                                        Shade::PaletteShadow,
                                                        18},
                                           MaterialCase{"neon_always_glows",
                                                        WidgetMaterial::Neon,
                                                        {0.1, 0.2, 0.3, 0.2},
                                                        3,
                                                        0,
                                                        {0.1, 0.2, 0.3, 0.75},
                                                        3,
                                                        true,
                                                        Shade::Accent,
                                                        7},
                                           MaterialCase{"neon_glow_grows_with_shadow",
                                                        WidgetMaterial::Neon,
                                                        {0.1, 0.2, 0.3, 0.2},
                                                        0,
                                                        1,
                                                        {0.1, 0.2, 0.3, 0.75},
                                                        1,
                                                        true,
                                                        Shade::Accent,
                                                        14}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DesktopStyleMapping, WidgetTextAndPillFollowTheRecipe)
{
    ThemeRecipe recipe = plainRecipe();
    recipe.widget.paddingScale = 1.5;
    recipe.widget.clockFormat = ClockFormat::TwentyFourHour;
    recipe.typography.clock.tracking = 2;
    recipe.typography.widget.tracking = -1;
    recipe.typography.clock.sizeScale = 1;
    recipe.typography.widget.sizeScale = 1;

    const DesktopStyle style = mapped(recipe);
    EXPECT_EQ(style.widgetPadding, (EdgeInsets{18, 24, 18, 24}));
    EXPECT_EQ(style.clockFormat, ClockFormat::TwentyFourHour);
    EXPECT_DOUBLE_EQ(style.widgetTimeTracking, 2);
    EXPECT_DOUBLE_EQ(style.widgetDateTracking, -1);
    EXPECT_DOUBLE_EQ(style.widgetTimeFont.pointSizeF(), 34);
    EXPECT_DOUBLE_EQ(style.widgetDateFont.pointSizeF(), 13);
    EXPECT_DOUBLE_EQ(style.pillFont.pointSizeF(), 14);
    EXPECT_EQ(style.widgetTextColor, recipe.palette.textPrimary);
    EXPECT_EQ(style.widgetSecondaryTextColor, recipe.palette.textSecondary);
    EXPECT_EQ(style.pillTextColor, recipe.palette.textPrimary);
    EXPECT_EQ(style.pillFill, recipe.palette.surfaceSecondary);
    EXPECT_EQ(style.pillBorderColor, recipe.palette.selectionStroke);
}

// --- Mapping: world-level values -----------------------------------------------------------

TEST(DesktopStyleMapping, AmbientIsOffButSuggested)
{
    ThemeRecipe recipe = plainRecipe();
    recipe.ambient.effect = AmbientEffect::Fireflies;
    recipe.ambient.intensity = AmbientIntensity::High;
    recipe.ambient.colors = {hex("#EBDDBF")};

    const DesktopStyle style = mapped(recipe);
    EXPECT_EQ(style.ambient.effect, AmbientEffect::None);
    EXPECT_EQ(style.ambient.intensity, AmbientIntensity::High);
    EXPECT_EQ(style.ambient.colors, recipe.ambient.colors);
    EXPECT_EQ(style.suggestedAmbient, recipe.ambient);
    EXPECT_EQ(style.wallpaper, recipe.wallpaper);
}

TEST(DesktopStyleMapping, DockAndSceneFolderTokensComeFromTheRecipe)
{
    ThemeRecipe recipe = plainRecipe();
    recipe.palette.accent = hex("#3366CC");
    const FontCatalog fonts = FontCatalog::systemOnly();
    const DesktopStyle style = ThemeStyleMapper{fonts}.map(recipe);
    EXPECT_EQ(style.dock, dockStyle(recipe, fonts));
    EXPECT_EQ(style.sceneFolderTokens, SceneFolderTokens::fromPalette(recipe.palette));
    EXPECT_FALSE(style.sceneFolderTokens.isFrameless);
}

TEST(DesktopStyleMapping, WidgetFrameOnlyWithAFrameMaterial)
{
    ThemeRecipe recipe = plainRecipe();
    ASSERT_FALSE(widgetFrameMaterial(recipe).has_value());
    EXPECT_FALSE(mapped(recipe).widgetFrame.has_value());

    recipe.widget.frame = WidgetFrameMaterial::Carpet;
    const DesktopStyle style = mapped(recipe);
    ASSERT_TRUE(style.widgetFrame.has_value());
    const WidgetFrameTokens &frame = *style.widgetFrame;
    EXPECT_EQ(frame.material, WidgetFrameMaterial::Carpet);
    EXPECT_EQ(frame.shelfStyle.shelf, DockShelf::Paper);
    EXPECT_EQ(frame.shelfStyle.shelfColor, style.dock.shelfColor);
    EXPECT_EQ(frame.textPrimary, recipe.palette.textPrimary);
    EXPECT_EQ(frame.textColor, recipe.palette.textPrimary.withContrast(style.dock.shelfColor));
    EXPECT_EQ(frame.art, nullptr);
}

TEST(DesktopStyleMapping, FieldsARecipeDoesNotDecideKeepTheStandard)
{
    ThemeRecipe recipe = plainRecipe();
    recipe.palette.accent = hex("#FF0000");
    recipe.palette.background = hex("#00FF00");
    const DesktopStyle style = mapped(recipe);
    const DesktopStyle &standard = DesktopStyle::standard();
    EXPECT_EQ(style.gridMargins, standard.gridMargins);
    EXPECT_EQ(style.widgetMargins, standard.widgetMargins);
    EXPECT_EQ(style.pillReservedSize, standard.pillReservedSize);
    EXPECT_EQ(style.cloudBadgeSymbolName, standard.cloudBadgeSymbolName);
    EXPECT_EQ(style.palette, standard.palette); // the world engine fills the palette later
    EXPECT_EQ(style.debugFont, standard.debugFont);
    EXPECT_FALSE(style.worldID.has_value());
    EXPECT_TRUE(style.versionTokens.isEmpty());
    EXPECT_EQ(style.artwork, nullptr);
}

// --- The standard style --------------------------------------------------------------------

TEST(DesktopStyleStandard, HoldsTheBuiltInValues)
{
    const DesktopStyle &style = DesktopStyle::standard();
    const ThemeRecipe &recipe = ThemeRecipe::defaultRecipe();
    EXPECT_EQ(style.gridMargins, (EdgeInsets{12, 12, 12, 16}));
    EXPECT_EQ(style.widgetMargins, (EdgeInsets{8, 8, 0, 8}));
    EXPECT_EQ(style.cellSize, QSizeF(100, 104));
    EXPECT_EQ(style.labelShadowColor, ThemeColor(0, 0, 0, 0.75));
    EXPECT_EQ(style.clockFormat, ClockFormat::TwelveHour);
    EXPECT_DOUBLE_EQ(style.labelFont.pointSizeF(), 12);
    EXPECT_EQ(style.labelFont.weight(), QFont::Medium);
    EXPECT_DOUBLE_EQ(style.widgetTimeFont.pointSizeF(), 34);
    EXPECT_EQ(style.widgetTimeFont.weight(), QFont::DemiBold);
    EXPECT_EQ(style.cloudBadgeFont.weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(style.debugFont.pointSizeF(), 11);
    EXPECT_EQ(style.dock, DockStyle::standard());
    EXPECT_EQ(style.palette, recipe.palette);
    EXPECT_EQ(style.wallpaper, recipe.wallpaper);
    EXPECT_EQ(style.ambient, recipe.ambient);
    EXPECT_EQ(style.suggestedAmbient, recipe.ambient);
    EXPECT_EQ(style.sceneFolderTokens, SceneFolderTokens::standard());
    EXPECT_FALSE(style.widgetFrame.has_value());
    EXPECT_EQ(&DesktopStyle::standard(), &style);
}

// --- Scene-folder tokens -------------------------------------------------------------------

TEST(SceneFolderTokensTest, PaletteRuleMixesTheAccentTowardBrass)
{
    ThemePalette palette;
    palette.accent = ThemeColor(0, 0, 0, 0.2); // alpha is dropped before mixing
    palette.shadow = ThemeColor(0.1, 0.1, 0.1, 0.9);

    const SceneFolderTokens tokens = SceneFolderTokens::fromPalette(palette);
    const ThemeColor body(0.6375, 0.51, 0.27, 1); // black 0.75 of the way to brass
    expectColorNear(tokens.frame, body);
    expectColorNear(tokens.frameLight, ThemeColor(0.81875, 0.755, 0.635, 1));
    expectColorNear(tokens.frameDark, ThemeColor(0.414375, 0.3315, 0.1755, 1));
    EXPECT_EQ(tokens.highlight, ThemeColor(1, 1, 1, 1));
    EXPECT_EQ(tokens.shadow, ThemeColor(0.1, 0.1, 0.1, 0.55));
    expectColorNear(tokens.lip, ThemeColor(0.728125, 0.6325, 0.4525, 1));
    EXPECT_FALSE(tokens.isFrameless);
    EXPECT_TRUE(SceneFolderTokens::fromPalette(palette, true).isFrameless);
    EXPECT_EQ(SceneFolderTokens::standard(),
              SceneFolderTokens::fromPalette(ThemeRecipe::defaultRecipe().palette));
}

// --- Widget frame tokens -------------------------------------------------------------------

class WidgetFrameTokensTest : public ::testing::Test
{
protected:
    DockStyle lightShelfDock() const
    {
        DockStyle dock = DockStyle::standard();
        dock.shelf = DockShelf::Glass;
        dock.shelfColor = hex("#F0F0F0");
        return dock;
    }
};

TEST_F(WidgetFrameTokensTest, ShelfFollowsMaterialAndCarpetSharesPaper)
{
    const DockStyle dock = lightShelfDock();
    const auto carpet = WidgetFrameTokens::make(WidgetFrameMaterial::Carpet, dock, hex("#000000"),
                                                hex("#333333"));
    const auto paper = WidgetFrameTokens::make(WidgetFrameMaterial::Paper, dock, hex("#000000"),
                                               hex("#333333"));
    EXPECT_EQ(carpet.shelfStyle, paper.shelfStyle);
    EXPECT_EQ(carpet.shelfStyle.shelf, DockShelf::Paper);
    EXPECT_EQ(carpet.shelfStyle.shelfColor, dock.shelfColor);
    EXPECT_EQ(shelfForFrameMaterial(WidgetFrameMaterial::Stone), DockShelf::Stone);
    EXPECT_EQ(shelfForFrameMaterial(WidgetFrameMaterial::Metal), DockShelf::Metal);
}

TEST_F(WidgetFrameTokensTest, TextIsMadeReadableOnShelfOrPaintedCentre)
{
    // Black reads on the light shelf and is kept; white does not and is darkened.
    const auto tokens = WidgetFrameTokens::make(WidgetFrameMaterial::Wood, lightShelfDock(),
                                                hex("#000000"), hex("#FFFFFF"));
    EXPECT_EQ(tokens.textColor, hex("#000000"));
    EXPECT_GE(contrastRatio(relativeLuminance(tokens.secondaryTextColor),
                            relativeLuminance(hex("#F0F0F0"))),
              4.5);

    // A light text colour over a light painted centre comes out darker.
    const auto lightText = WidgetFrameTokens::make(WidgetFrameMaterial::Wood, lightShelfDock(),
                                                   hex("#EEEEEE"), hex("#DDDDDD"));
    const auto art = std::make_shared<const WidgetFrameArt>(
        QStringLiteral("abc"), QImage(320, 480, QImage::Format_RGBA8888), hex("#FAFAFA"));
    const auto painted = lightText.withArt(art);
    EXPECT_LT(relativeLuminance(painted.textColor), relativeLuminance(hex("#EEEEEE")));
    EXPECT_EQ(painted.art, art);
    EXPECT_EQ(painted.shelfStyle, lightText.shelfStyle);

    // Removing the art goes back to the colours of freshly built tokens.
    const auto bare = painted.withArt(nullptr);
    EXPECT_EQ(bare.textColor, lightText.textColor);
    EXPECT_EQ(bare.secondaryTextColor, lightText.secondaryTextColor);
    EXPECT_EQ(bare.art, nullptr);
}

TEST_F(WidgetFrameTokensTest, CalmPanelDecidesTheTextBackground)
{
    // A light painted centre under a dark calm panel: text is judged on the panel.
    const auto art = std::make_shared<const WidgetFrameArt>(
        QStringLiteral("abc"), QImage(200, 100, QImage::Format_RGBA8888), hex("#FAFAFA"),
        hex("#101010"));
    EXPECT_EQ(art->centerColor(), hex("#101010"));
    EXPECT_EQ(art->calmPanel(), hex("#101010"));
    EXPECT_EQ(art->pointSize(), QSizeF(320, 160));

    const auto tokens = WidgetFrameTokens::make(WidgetFrameMaterial::Stone, lightShelfDock(),
                                                hex("#FFFFFF"), hex("#EEEEEE"))
                            .withArt(art);
    EXPECT_EQ(tokens.textColor, hex("#FFFFFF")); // readable on the dark panel, kept
}

TEST_F(WidgetFrameTokensTest, EmptyArtImageDoesNotDivideByZero)
{
    const WidgetFrameArt art(QStringLiteral("abc"), QImage(), hex("#808080"));
    EXPECT_EQ(art.pointSize(), QSizeF(0, 0));
}

// --- Desktop appearance --------------------------------------------------------------------

TEST(DesktopAppearanceTest, ApplyRaisesRevisionWithoutRevealNoise)
{
    DesktopAppearance appearance;
    QSignalSpy reveals(&appearance, &DesktopAppearance::revealsWorldChanged);
    QSignalSpy styles(&appearance, &DesktopAppearance::styleChanged);
    QSignalSpy revisions(&appearance, &DesktopAppearance::revisionChanged);

    appearance.apply(DesktopStyle::standard(), false);
    appearance.apply(DesktopStyle::standard(), false);

    EXPECT_EQ(appearance.revision(), 2);
    EXPECT_EQ(reveals.count(), 0);
    EXPECT_EQ(styles.count(), 2);
    EXPECT_EQ(revisions.count(), 2);

    appearance.apply(DesktopStyle::standard(), true);
    EXPECT_TRUE(appearance.revealsWorld());
    EXPECT_EQ(reveals.count(), 1);
    appearance.apply(DesktopStyle::standard(), true);
    EXPECT_EQ(reveals.count(), 1);
    EXPECT_EQ(appearance.revision(), 4);
}

TEST(DesktopAppearanceTest, BumpOnAFreshAppearanceStartsAtOne)
{
    DesktopAppearance appearance;
    QSignalSpy tokens(&appearance, &DesktopAppearance::versionTokensChanged);
    QSignalSpy styles(&appearance, &DesktopAppearance::styleChanged);

    appearance.bumpVersionToken(QStringLiteral("wallpaper"));

    const VersionTokens expected{{QStringLiteral("wallpaper"), 1}};
    EXPECT_EQ(appearance.versionTokens(), expected);
    EXPECT_EQ(appearance.style().versionTokens, expected);
    EXPECT_EQ(appearance.revision(), 1);
    EXPECT_EQ(tokens.count(), 1);
    EXPECT_EQ(styles.count(), 1);

    appearance.bumpVersionToken(QStringLiteral("wallpaper"));
    appearance.bumpVersionToken(QStringLiteral("object|desk"));
    const VersionTokens later{{QStringLiteral("wallpaper"), 2}, {QStringLiteral("object|desk"), 1}};
    EXPECT_EQ(appearance.versionTokens(), later);
    EXPECT_EQ(appearance.revision(), 3);
}

TEST(DesktopAppearanceTest, ApplyKeepsTheAppearancesOwnTokens)
{
    DesktopAppearance appearance;
    appearance.bumpVersionToken(QStringLiteral("badge"));

    DesktopStyle incoming = DesktopStyle::standard();
    incoming.versionTokens = {{QStringLiteral("wallpaper"), 7}};
    incoming.iconSize = 80;
    appearance.apply(incoming, false);

    const VersionTokens expected{{QStringLiteral("badge"), 1}};
    EXPECT_EQ(appearance.style().versionTokens, expected);
    EXPECT_EQ(appearance.versionTokens(), expected);
    EXPECT_DOUBLE_EQ(appearance.style().iconSize, 80);
    EXPECT_EQ(appearance.revision(), 2);
}

TEST(DesktopAppearanceTest, PlainSettersNotifyOnlyOnChangeExceptStyle)
{
    DesktopAppearance appearance;
    QSignalSpy revisions(&appearance, &DesktopAppearance::revisionChanged);
    QSignalSpy reveals(&appearance, &DesktopAppearance::revealsWorldChanged);
    QSignalSpy tokens(&appearance, &DesktopAppearance::versionTokensChanged);
    QSignalSpy styles(&appearance, &DesktopAppearance::styleChanged);

    appearance.setRevision(0);
    appearance.setRevealsWorld(false);
    appearance.setVersionTokens({});
    appearance.setStyle(appearance.style());
    EXPECT_EQ(revisions.count(), 0);
    EXPECT_EQ(reveals.count(), 0);
    EXPECT_EQ(tokens.count(), 0);
    EXPECT_EQ(styles.count(), 1);

    appearance.setRevision(5);
    appearance.setRevealsWorld(true);
    appearance.setVersionTokens({{QStringLiteral("frame"), 2}});
    EXPECT_EQ(revisions.count(), 1);
    EXPECT_EQ(reveals.count(), 1);
    EXPECT_EQ(tokens.count(), 1);
}

TEST(DesktopAppearanceTest, SlotsSeeTheFinalStateOfACall)
{
    DesktopAppearance appearance;
    qint64 seenRevision = -1;
    QObject::connect(&appearance, &DesktopAppearance::styleChanged, &appearance,
                     [&] { seenRevision = appearance.revision(); });
    appearance.bumpVersionToken(QStringLiteral("frame"));
    EXPECT_EQ(seenRevision, 1);
}

} // namespace
} // namespace brivel
