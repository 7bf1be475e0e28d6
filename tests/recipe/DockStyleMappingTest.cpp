// SPDX-License-Identifier: MIT
#include "style/FontCatalog.h"
#include "look/DockStyle.h"
#include "foundation/Luminance.h"
#include "recipe/DockStyleMapping.h"
#include "recipe/RecipeTestValues.h"
#include "recipe/ThemeRecipe.h"
#include "recipe/WorldWidgetFrame.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::hex;
const ThemeColor kBlack{0, 0, 0, 1};

double contrastOverBlack(const ThemeColor &a, const ThemeColor &b)
{
    return contrastRatio(relativeLuminance(a.composited(kBlack)), relativeLuminance(b));
}

ThemeArt art(const QString &medium, const QString &style = {})
{
    ThemeArt a;
    a.medium = medium;
    a.style = style;
    a.iconStyle = QStringLiteral("ink outlines on rice paper");
    return a;
}

// A recipe whose palette colours are all different, so a mix-up of two shows.
ThemeRecipe recipe(std::optional<ThemeArt> artDirection = std::nullopt)
{
    ThemeRecipe r = ThemeRecipe::defaultRecipe();
    r.palette.background = hex("#402010");
    r.palette.surface = hex("#F0E0C0CC");
    r.palette.surfaceSecondary = hex("#20202080");
    r.palette.textPrimary = hex("#F5F5F0");
    r.palette.textSecondary = hex("#C0C0B0");
    r.palette.accent = hex("#E0A02080");
    r.palette.selectionFill = hex("#FFFFFF33");
    r.palette.selectionStroke = hex("#FFFFFFAA");
    r.palette.shadow = hex("#00000066");
    r.icons.backplate = IconBackplate::Squircle;
    r.icons.plateColor = hex("#FFFFFF40");
    r.icons.sizeScale = 1.0;
    r.widget.frame = std::nullopt;
    r.art = std::move(artDirection);
    r.dock = std::nullopt;
    return r;
}

TEST(DockWorldTest, MediumDecidesBeforeStyleAndEarlierRowsWin)
{
    struct Case
    {
        const char *medium;
        const char *style;
        DockWorld world;
    };
    const Case cases[] = {
        {"8-bit pixel art", "", DockWorld::Pixel},
        {"Digital PAINTING", "neon cyberpunk", DockWorld::Painting},
        {"pink watercolor", "", DockWorld::Ink}, // "ink" is a substring and its row comes first
        {"", "soft neon glow", DockWorld::Neon},
        {"gilded", "illuminated manuscript", DockWorld::Manuscript},
        {"windows 95 desktop", "", DockWorld::RetroComputer},
        {"flat vector", "oil", DockWorld::Clean},
        {"charcoal", "moody", DockWorld::Painting},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(classifyDockWorld(art(QString::fromUtf8(c.medium), QString::fromUtf8(c.style))),
                  c.world)
            << c.medium << " / " << c.style;
    }
    ASSERT_EQ(dockWorldKeywords().size(), 7);
    EXPECT_EQ(dockWorldKeywords().at(3).first, DockWorld::RetroComputer);
    EXPECT_EQ(dockWorldKeywords().at(5).second.size(), 14);
}

TEST(DockStyleMappingTest, PixelArtMediumGivesWoodShelfWithPixelFramesAndMarks)
{
    const ThemeRecipe r = recipe(art(QStringLiteral("8-bit pixel art")));
    const DockStyle style = dockStyle(r, FontCatalog::systemOnly());
    EXPECT_EQ(style.shelf, DockShelf::Wood);
    EXPECT_EQ(style.iconFrame, DockIconFrame::Pixel);
    EXPECT_EQ(style.indicator, DockIndicator::Pixel);
    EXPECT_EQ(style.shelfColor, hex("#6B4429").mixed(r.palette.background, 0.25).withAlpha(1));
    EXPECT_EQ(style.trimColor, r.palette.accent.withAlpha(1));
    EXPECT_EQ(style.frameColor, r.palette.background.mixed(kBlack, 0.45).withAlpha(1));
    EXPECT_EQ(style.appIcons,
              (DockAppIcons{DockAppIconStyle::Tinted, DockTintEffect::Pixelate, 0.6}));
}

TEST(DockStyleMappingTest, WithoutArtOrDockThePlainPaletteDockIsUsed)
{
    const ThemeRecipe r = recipe();
    const ThemeDock d = resolvedDock(r);
    EXPECT_EQ(d.shelf, DockShelf::Glass);
    EXPECT_EQ(d.shelfColor, r.palette.surfaceSecondary);
    EXPECT_EQ(d.trimColor, r.palette.selectionStroke);
    EXPECT_EQ(d.frameColor, r.icons.plateColor);
    EXPECT_EQ(d.indicator, DockIndicator::Dot);
    EXPECT_EQ(d.indicatorColor, r.palette.textPrimary);
    EXPECT_EQ(d.labelFont, r.typography.label);
    EXPECT_FALSE(d.appIcons.has_value());

    const std::pair<IconBackplate, DockIconFrame> frames[] = {
        {IconBackplate::None, DockIconFrame::None},
        {IconBackplate::Circle, DockIconFrame::Circle},
        {IconBackplate::RoundedSquare, DockIconFrame::Plate},
        {IconBackplate::Squircle, DockIconFrame::Plate},
        {IconBackplate::Glass, DockIconFrame::Plate},
    };
    for (const auto &[backplate, frame] : frames) {
        ThemeRecipe withPlate = r;
        withPlate.icons.backplate = backplate;
        EXPECT_EQ(derivedDock(withPlate).iconFrame, frame) << rawValue(backplate).toStdString();
    }
    // A clean world keeps the plain dock even though it has art.
    EXPECT_EQ(derivedDock(recipe(art(QStringLiteral("flat vector")))).shelf, DockShelf::Glass);
}

TEST(DockStyleMappingTest, EachWorldGetsItsMaterials)
{
    struct Case
    {
        const char *medium;
        DockShelf shelf;
        DockIconFrame frame;
        DockIndicator indicator;
    };
    const Case cases[] = {
        {"neon signs", DockShelf::Neon, DockIconFrame::Neon, DockIndicator::Glow},
        {"illuminated manuscript", DockShelf::Parchment, DockIconFrame::Gilded,
         DockIndicator::Diamond},
        {"1990s desktop", DockShelf::Bevel, DockIconFrame::Plate, DockIndicator::Bar},
        {"sumi-e", DockShelf::Stone, DockIconFrame::Plate, DockIndicator::Dot},
        {"oil on canvas", DockShelf::Wood, DockIconFrame::Gilded, DockIndicator::Dot},
    };
    for (const Case &c : cases) {
        const ThemeDock d = derivedDock(recipe(art(QString::fromUtf8(c.medium))));
        EXPECT_EQ(d.shelf, c.shelf) << c.medium;
        EXPECT_EQ(d.iconFrame, c.frame) << c.medium;
        EXPECT_EQ(d.indicator, c.indicator) << c.medium;
        EXPECT_FALSE(d.appIcons.has_value());
    }
    const ThemeRecipe neon = recipe(art(QStringLiteral("neon")));
    EXPECT_EQ(derivedDock(neon).shelfColor,
              neon.palette.background.mixed(kBlack, 0.75).withAlpha(0.85));
    const ThemeRecipe manuscript = recipe(art(QStringLiteral("vellum")));
    EXPECT_EQ(derivedDock(manuscript).shelfColor,
              hex("#EBDDBF").mixed(manuscript.palette.surface.withAlpha(1), 0.25));
    EXPECT_EQ(derivedDock(manuscript).trimColor, hex("#C9A13B"));
    EXPECT_EQ(derivedDock(recipe(art(QStringLiteral("beveled")))).frameColor,
              hex("#BDBDBD").mixed(ThemeColor{1, 1, 1, 1}, 0.25));
    EXPECT_EQ(derivedDock(recipe(art(QStringLiteral("gouache")))).frameColor,
              recipe().palette.surface.withAlpha(0.9));
}

TEST(DockStyleMappingTest, PaintingShelfFollowsBackgroundTemperature)
{
    struct Case
    {
        const char *background;
        DockShelf shelf;
    };
    const Case cases[] = {
        {"#102040", DockShelf::Stone}, // blue above red
        {"#402010", DockShelf::Wood},
        {"#404040", DockShelf::Wood}, // equal counts as warm
    };
    for (const Case &c : cases) {
        ThemeRecipe r = recipe(art(QStringLiteral("gouache")));
        r.palette.background = hex(c.background);
        const ThemeDock d = derivedDock(r);
        EXPECT_EQ(d.shelf, c.shelf) << c.background;
        const ThemeColor material = c.shelf == DockShelf::Wood ? hex("#6B4429") : hex("#8A857C");
        EXPECT_EQ(d.shelfColor, material.mixed(r.palette.background, 0.25).withAlpha(1))
            << c.background;
    }
}

TEST(DockStyleMappingTest, StalePlainDockGivesWayOnlyWhenTheRecipeHasArt)
{
    ThemeRecipe r = recipe();
    ThemeDock plain = derivedDock(r);
    plain.iconFrame = DockIconFrame::Circle;
    r.dock = plain;
    EXPECT_FALSE(isDerivedDock(plain, r));
    EXPECT_EQ(resolvedDock(r), plain);

    r.art = art(QStringLiteral("oil painting"));
    EXPECT_TRUE(isDerivedDock(plain, r));
    EXPECT_EQ(resolvedDock(r).shelf, DockShelf::Wood);

    ThemeDock otherMark = plain;
    otherMark.indicatorColor = hex("#123456");
    r.dock = otherMark;
    EXPECT_EQ(resolvedDock(r).shelf, DockShelf::Wood);

    ThemeDock otherFrame = plain;
    otherFrame.frameColor = hex("#123456");
    r.dock = otherFrame;
    EXPECT_EQ(resolvedDock(r), otherFrame);

    ThemeDock stone = plain;
    stone.shelf = DockShelf::Stone;
    r.dock = stone;
    EXPECT_EQ(resolvedDock(r), stone);
}

TEST(DockStyleMappingTest, StyleFieldsComeFromDockAndPalette)
{
    ThemeRecipe r = recipe();
    ThemeDock d = derivedDock(r);
    d.shelf = DockShelf::Metal;
    d.shelfColor = hex("#303030");
    d.trimColor = hex("#80808080");
    r.dock = d;
    const DockStyle style = dockStyle(r, FontCatalog::systemOnly());

    EXPECT_EQ(style.shelf, DockShelf::Metal);
    EXPECT_FALSE(style.frameMaterial.has_value());
    EXPECT_EQ(style.shelfEdge, DockShelfEdgeStyle::Subtle);
    EXPECT_EQ(style.shelfColor, d.shelfColor);
    EXPECT_EQ(style.trimColor, d.trimColor);
    EXPECT_EQ(style.accentColor, r.palette.accent);
    EXPECT_EQ(style.shadowColor, r.palette.shadow);
    EXPECT_DOUBLE_EQ(style.labelFont.pointSizeF(), 13 * r.typography.label.sizeScale);
    EXPECT_EQ(style.appIcons, DockAppIcons::plain());
    EXPECT_EQ(style.tintColors.shadow, r.palette.background.withAlpha(1).mixed(kBlack, 0.55));
    EXPECT_EQ(style.tintColors.highlight, d.trimColor.withAlpha(1));
    EXPECT_EQ(style.tintColors.glow, r.palette.accent.withAlpha(1));
}

TEST(DockStyleMappingTest, TransparentShelfStillGetsAReadableLabelFill)
{
    ThemeRecipe r = recipe();
    r.palette.background = hex("#E8E8E8");
    r.palette.textPrimary = hex("#F0F0F0"); // unreadable on the light backdrop as it stands
    ThemeDock d = derivedDock(r);
    d.shelf = DockShelf::Metal; // not the plain dock, so it stays in effect
    d.shelfColor = hex("#20202000");
    d.indicatorColor = hex("#FFFFFF");
    r.dock = d;
    const DockStyle style = dockStyle(r, FontCatalog::systemOnly());

    const ThemeColor backdrop = r.palette.background.composited(kBlack);
    EXPECT_EQ(style.labelFillColor, hex("#202020").withAlpha(0.92).composited(backdrop));
    EXPECT_DOUBLE_EQ(style.labelFillColor.alpha(), 1.0);
    EXPECT_GE(contrastOverBlack(style.labelTextColor, style.labelFillColor), 4.5);
    // The mark sits on the bare backdrop: the clear shelf adds nothing there.
    EXPECT_EQ(style.indicatorColor, d.indicatorColor.withContrast(backdrop));
    EXPECT_GE(contrastOverBlack(style.indicatorColor, backdrop), 4.5);
}

TEST(DockStyleMappingTest, IconScaleIsClamped)
{
    const std::pair<double, double> cases[] = {{1.6, 1.1}, {0.6, 0.9}, {1.05, 1.05}};
    for (const auto &[sizeScale, iconScale] : cases) {
        ThemeRecipe r = recipe();
        r.icons.sizeScale = sizeScale;
        EXPECT_DOUBLE_EQ(dockStyle(r, FontCatalog::systemOnly()).iconScale, iconScale) << sizeScale;
    }
}

TEST(DockStyleMappingTest, AppIconsComeFromADesignedDockElseFromTheWorld)
{
    const DockAppIcons sepia{DockAppIconStyle::Tinted, DockTintEffect::Sepia, 0.3};

    ThemeRecipe designed = recipe(art(QStringLiteral("pixel art")));
    ThemeDock d = derivedDock(designed);
    d.appIcons = sepia;
    designed.dock = d;
    EXPECT_EQ(resolvedAppIcons(designed), sepia);

    // The stale plain dock's look is not consulted.
    ThemeRecipe stale = recipe(art(QStringLiteral("pixel art")));
    ThemeDock plain = derivedDock(recipe());
    plain.appIcons = sepia;
    stale.dock = plain;
    EXPECT_EQ(resolvedAppIcons(stale),
              (DockAppIcons{DockAppIconStyle::Tinted, DockTintEffect::Pixelate, 0.6}));

    struct Case
    {
        const char *medium;
        const char *style;
        DockAppIcons icons;
    };
    const Case cases[] = {
        {"neon", "", {DockAppIconStyle::Tinted, DockTintEffect::Glow, 0.6}},
        {"charcoal", "neon", {DockAppIconStyle::Tinted, DockTintEffect::Glow, 0.6}},
        {"gold leaf", "", {DockAppIconStyle::Tinted, DockTintEffect::Gold, 0.45}},
        {"zen garden", "", {DockAppIconStyle::Tinted, DockTintEffect::Duotone, 0.45}},
        {"canvas", "", DockAppIcons::plain()},
        {"90s", "", DockAppIcons::plain()},
        {"charcoal", "", DockAppIcons::plain()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(
            resolvedAppIcons(recipe(art(QString::fromUtf8(c.medium), QString::fromUtf8(c.style)))),
            c.icons)
            << c.medium;
    }
    EXPECT_EQ(resolvedAppIcons(recipe()), DockAppIcons::plain());
}

TEST(DockStyleTest, StandardStyleValues)
{
    const DockStyle &style = DockStyle::standard();
    EXPECT_EQ(&style, &DockStyle::standard());
    EXPECT_EQ(style.shelf, DockShelf::Glass);
    EXPECT_FALSE(style.frameMaterial.has_value());
    EXPECT_EQ(style.shelfEdge, DockShelfEdgeStyle::Subtle);
    EXPECT_DOUBLE_EQ(style.shelfColor.alpha(), 179 / 255.0);
    EXPECT_EQ(style.shelfColor.hexString(), QStringLiteral("#3A3A3CB3"));
    EXPECT_EQ(style.trimColor.hexString(), QStringLiteral("#FFFFFF66"));
    EXPECT_EQ(style.frameColor.hexString(), QStringLiteral("#FFFFFF33"));
    EXPECT_EQ(style.iconFrame, DockIconFrame::None);
    EXPECT_EQ(style.indicator, DockIndicator::Dot);
    EXPECT_EQ(style.indicatorColor, (ThemeColor{1, 1, 1, 1}));
    EXPECT_EQ(style.accentColor.hexString(), QStringLiteral("#0A84FF"));
    EXPECT_EQ(style.shadowColor.hexString(), QStringLiteral("#000000BF"));
    EXPECT_DOUBLE_EQ(style.labelFont.pointSizeF(), 13);
    EXPECT_EQ(style.labelFont.weight(), QFont::Medium);
    EXPECT_EQ(style.labelTextColor, (ThemeColor{1, 1, 1, 1}));
    EXPECT_EQ(style.labelFillColor.hexString(), QStringLiteral("#1F1F21EB"));
    EXPECT_DOUBLE_EQ(style.iconScale, 1.0);
    EXPECT_EQ(style.appIcons, (DockAppIcons{DockAppIconStyle::Framed, DockTintEffect::Gold, 0.45}));
    EXPECT_EQ(style.tintColors.shadow, (ThemeColor{0, 0, 0, 1}));
    EXPECT_EQ(style.tintColors.highlight, (ThemeColor{1, 1, 1, 1}));
    EXPECT_EQ(style.tintColors.glow, (ThemeColor{1, 1, 1, 1}));
}

TEST(WidgetFrameTest, MaterialInEffect)
{
    ThemeRecipe carpet = recipe();
    carpet.widget.frame = WidgetFrameMaterial::Carpet;
    EXPECT_EQ(widgetFrameMaterial(carpet), WidgetFrameMaterial::Carpet);
    EXPECT_EQ(widgetFramePhrase(carpet), std::nullopt);

    EXPECT_EQ(widgetFrameMaterial(recipe()), std::nullopt);

    ThemeRecipe stone = recipe(art(QStringLiteral("oil painting")));
    ThemeDock d = derivedDock(stone);
    d.shelf = DockShelf::Stone;
    stone.dock = d;
    ASSERT_FALSE(isDerivedDock(d, stone));
    EXPECT_EQ(widgetFrameMaterial(stone), WidgetFrameMaterial::Stone);

    stone.dock = std::nullopt; // the derived dock of a warm painting world is wood
    EXPECT_EQ(widgetFrameMaterial(stone), WidgetFrameMaterial::Wood);

    const std::pair<const char *, WidgetFrameMaterial> worlds[] = {
        {"pixel", WidgetFrameMaterial::Wood},       {"neon", WidgetFrameMaterial::Neon},
        {"vellum", WidgetFrameMaterial::Parchment}, {"90s", WidgetFrameMaterial::Bevel},
        {"ink", WidgetFrameMaterial::Stone},        {"vector", WidgetFrameMaterial::Glass},
    };
    for (const auto &[medium, material] : worlds)
        EXPECT_EQ(widgetFrameMaterial(recipe(art(QString::fromUtf8(medium)))), material) << medium;
}

TEST(WidgetFrameTest, Phrase)
{
    ThemeRecipe r = recipe(art(QStringLiteral("ink wash")));
    r.art->motifs = QStringList{QStringLiteral("cranes"), QStringLiteral("pine"),
                                QStringLiteral("waves"), QStringLiteral("clouds"),
                                QStringLiteral("moon")};
    EXPECT_EQ(widgetFramePhrase(r),
              QStringLiteral("a stone frame in the style of ink outlines on rice paper, ornamented "
                             "with cranes, pine, waves"));

    r.art->motifs = QStringList{};
    EXPECT_EQ(widgetFramePhrase(r),
              QStringLiteral("a stone frame in the style of ink outlines on rice paper"));
    r.art->motifs = QStringList{QString()};
    EXPECT_EQ(widgetFramePhrase(r),
              QStringLiteral("a stone frame in the style of ink outlines on rice paper"));

    r.art->widgetFrame = QString();
    EXPECT_EQ(widgetFramePhrase(r), QString());
    r.art->widgetFrame = QStringLiteral("a thin gold border");
    EXPECT_EQ(widgetFramePhrase(r), QStringLiteral("a thin gold border"));

    r.widget.frame = WidgetFrameMaterial::Carpet;
    r.art->widgetFrame = std::nullopt;
    r.art->motifs = std::nullopt;
    EXPECT_EQ(widgetFramePhrase(r),
              QStringLiteral("a carpet frame in the style of ink outlines on rice paper"));
}

} // namespace
} // namespace brivel
