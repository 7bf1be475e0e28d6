// SPDX-License-Identifier: MIT
#include "recipe/DockStyleMapping.h"

#include <algorithm>

namespace brivel {

namespace {

const ThemeColor kBlack{0, 0, 0, 1};
const ThemeColor kWhite{1, 1, 1, 1};

// The fixed materials the derived shelves are mixed from.
const ThemeColor kWood = *ThemeColor::initHex(QStringLiteral("#6B4429"));
const ThemeColor kStone = *ThemeColor::initHex(QStringLiteral("#8A857C"));
const ThemeColor kParchment = *ThemeColor::initHex(QStringLiteral("#EBDDBF"));
const ThemeColor kGold = *ThemeColor::initHex(QStringLiteral("#C9A13B"));
const ThemeColor kMetal = *ThemeColor::initHex(QStringLiteral("#BDBDBD"));

ThemeColor opaque(const ThemeColor &color)
{
    return color.withAlpha(1);
}

std::optional<DockWorld> worldIn(const QString &text)
{
    const QString lowered = text.toLower();
    for (const auto &[world, keywords] : dockWorldKeywords()) {
        for (const QString &keyword : keywords) {
            if (lowered.contains(keyword))
                return world;
        }
    }
    return std::nullopt;
}

DockIconFrame frameForBackplate(IconBackplate backplate)
{
    switch (backplate) {
    case IconBackplate::None:
        return DockIconFrame::None;
    case IconBackplate::Circle:
        return DockIconFrame::Circle;
    case IconBackplate::RoundedSquare:
    case IconBackplate::Squircle:
    case IconBackplate::Glass:
        return DockIconFrame::Plate;
    }
    return DockIconFrame::Plate;
}

} // namespace

const QList<std::pair<DockWorld, QStringList>> &dockWorldKeywords()
{
    static const QList<std::pair<DockWorld, QStringList>> s_keywords{
        {DockWorld::Pixel, {"pixel", "8-bit", "16-bit", "8 bit", "16 bit"}},
        {DockWorld::Neon, {"neon", "cyberpunk", "synthwave", "vaporwave", "glow"}},
        {DockWorld::Manuscript,
         {"manuscript", "illuminated", "gold leaf", "parchment", "vellum", "medieval",
          "byzantine"}},
        {DockWorld::RetroComputer, {"windows 9", "90s", "1990s", "beveled", "retro computer"}},
        {DockWorld::Ink, {"ink", "sumi", "zen", "rice paper", "minimal"}},
        {DockWorld::Painting,
         {"paint", "gouache", "watercolor", "watercolour", "oil", "acrylic", "fresco", "tempera",
          "illustration", "impressionist", "renaissance", "baroque", "canvas", "miniature"}},
        {DockWorld::Clean,
         {"vector", "flat", "photograph", "3d", "isometric", "low-poly", "render"}},
    };
    return s_keywords;
}

DockWorld classifyDockWorld(const ThemeArt &art)
{
    // The medium is the stronger signal, so the style is read only when the medium says nothing.
    if (const auto world = worldIn(art.medium))
        return *world;
    if (const auto world = worldIn(art.style))
        return *world;
    return DockWorld::Painting;
}

ThemeDock derivedDock(const ThemeRecipe &recipe)
{
    const ThemePalette &p = recipe.palette;
    ThemeDock dock;
    dock.labelFont = recipe.typography.label;
    dock.appIcons = std::nullopt;

    const DockWorld world = recipe.art ? classifyDockWorld(*recipe.art) : DockWorld::Clean;
    switch (world) {
    case DockWorld::Clean:
        dock.shelf = DockShelf::Glass;
        dock.shelfColor = p.surfaceSecondary;
        dock.trimColor = p.selectionStroke;
        dock.iconFrame = frameForBackplate(recipe.icons.backplate);
        dock.frameColor = recipe.icons.plateColor;
        dock.indicator = DockIndicator::Dot;
        dock.indicatorColor = p.textPrimary;
        break;
    case DockWorld::Pixel:
        // A pixel world stands its tiles on a wooden shelf; the pixel look lives in the frames.
        dock.shelf = DockShelf::Wood;
        dock.shelfColor = opaque(kWood.mixed(p.background, 0.25));
        dock.trimColor = opaque(p.accent);
        dock.iconFrame = DockIconFrame::Pixel;
        dock.frameColor = opaque(p.background.mixed(kBlack, 0.45));
        dock.indicator = DockIndicator::Pixel;
        dock.indicatorColor = opaque(p.accent);
        break;
    case DockWorld::Neon:
        dock.shelf = DockShelf::Neon;
        dock.shelfColor = p.background.mixed(kBlack, 0.75).withAlpha(0.85);
        dock.trimColor = opaque(p.accent);
        dock.iconFrame = DockIconFrame::Neon;
        dock.frameColor = opaque(p.accent);
        dock.indicator = DockIndicator::Glow;
        dock.indicatorColor = opaque(p.accent);
        break;
    case DockWorld::Manuscript:
        dock.shelf = DockShelf::Parchment;
        dock.shelfColor = kParchment.mixed(opaque(p.surface), 0.25);
        dock.trimColor = kGold;
        dock.iconFrame = DockIconFrame::Gilded;
        dock.frameColor = kParchment;
        dock.indicator = DockIndicator::Diamond;
        dock.indicatorColor = opaque(p.accent);
        break;
    case DockWorld::RetroComputer:
        dock.shelf = DockShelf::Bevel;
        dock.shelfColor = kMetal;
        dock.trimColor = kWhite;
        dock.iconFrame = DockIconFrame::Plate;
        dock.frameColor = kMetal.mixed(kWhite, 0.25);
        dock.indicator = DockIndicator::Bar;
        dock.indicatorColor = opaque(p.accent);
        break;
    case DockWorld::Ink:
        dock.shelf = DockShelf::Stone;
        dock.shelfColor = opaque(kStone.mixed(p.background, 0.25));
        dock.trimColor = p.selectionStroke;
        dock.iconFrame = DockIconFrame::Plate;
        dock.frameColor = p.surface;
        dock.indicator = DockIndicator::Dot;
        dock.indicatorColor = p.textPrimary;
        break;
    case DockWorld::Painting: {
        // Warm backdrops sit on wood, cool ones on stone.
        const bool warm = p.background.blue() <= p.background.red();
        dock.shelf = warm ? DockShelf::Wood : DockShelf::Stone;
        dock.shelfColor = opaque((warm ? kWood : kStone).mixed(p.background, 0.25));
        dock.trimColor = kGold;
        dock.iconFrame = DockIconFrame::Gilded;
        dock.frameColor = p.surface.withAlpha(0.9);
        dock.indicator = DockIndicator::Dot;
        dock.indicatorColor = opaque(p.accent);
        break;
    }
    }
    return dock;
}

bool isDerivedDock(const ThemeDock &dock, const ThemeRecipe &recipe)
{
    // A recipe written before it had art keeps the plain palette dock; once an art direction is
    // present that dock says nothing of the world and must give way to the derived one.
    return dock.shelf == DockShelf::Glass && dock.indicator == DockIndicator::Dot
           && dock.shelfColor == recipe.palette.surfaceSecondary
           && dock.trimColor == recipe.palette.selectionStroke
           && dock.frameColor == recipe.icons.plateColor && recipe.art.has_value();
}

ThemeDock resolvedDock(const ThemeRecipe &recipe)
{
    if (recipe.dock && !isDerivedDock(*recipe.dock, recipe))
        return *recipe.dock;
    return derivedDock(recipe);
}

DockAppIcons resolvedAppIcons(const ThemeRecipe &recipe)
{
    // A stale plain dock's own look is not consulted: it was never chosen for this world.
    if (recipe.dock && !isDerivedDock(*recipe.dock, recipe) && recipe.dock->appIcons)
        return *recipe.dock->appIcons;
    if (!recipe.art)
        return DockAppIcons::plain();

    switch (classifyDockWorld(*recipe.art)) {
    case DockWorld::Pixel:
        return {DockAppIconStyle::Tinted, DockTintEffect::Pixelate, 0.6};
    case DockWorld::Neon:
        return {DockAppIconStyle::Tinted, DockTintEffect::Glow, 0.6};
    case DockWorld::Manuscript:
        return {DockAppIconStyle::Tinted, DockTintEffect::Gold, 0.45};
    case DockWorld::Ink:
        return {DockAppIconStyle::Tinted, DockTintEffect::Duotone, 0.45};
    case DockWorld::RetroComputer:
    case DockWorld::Painting:
    case DockWorld::Clean:
        break;
    }
    return {DockAppIconStyle::Framed, DockTintEffect::Gold, 0.45};
}

ThemeRecipe resolvingAppIcons(const ThemeRecipe &recipe, const ThemeRecipe &other)
{
    if (!recipe.dock || recipe.dock->appIcons)
        return recipe;
    // A world that says nothing about app icons keeps the look the user had; a world with
    // nothing to say either (no look, no art) leaves the user's default to apply.
    const bool otherHasLook = other.dock && other.dock->appIcons;
    if (!otherHasLook && !other.art)
        return recipe;
    ThemeRecipe carried = recipe;
    carried.dock->appIcons = resolvedAppIcons(other);
    return carried;
}

} // namespace brivel
