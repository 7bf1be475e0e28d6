// SPDX-License-Identifier: MIT
#include "look/ThemeStyleMapper.h"

#include "recipe/DockStyleMapping.h"
#include "recipe/WorldWidgetFrame.h"

#include <algorithm>

namespace brivel {

namespace {

const ThemeColor kClear{0, 0, 0, 0};

std::optional<TextCase> textCase(LetterCase letterCase)
{
    switch (letterCase) {
    case LetterCase::AsIs:
        return std::nullopt;
    case LetterCase::Uppercase:
        return TextCase::Uppercase;
    case LetterCase::Lowercase:
        return TextCase::Lowercase;
    }
    return std::nullopt;
}

void applyWidgetMaterial(DesktopStyle &style, const ThemeWidget &widget,
                         const ThemePalette &palette)
{
    const double border = widget.borderWidth;
    const double shadow = widget.shadow;
    const ThemeColor plainShadow = shadow > 0 ? palette.shadow : kClear;
    switch (widget.material) {
    case WidgetMaterial::Glass:
        // Glass never gets more opaque than 0.45, or the wallpaper would stop showing through.
        style.widgetFill = palette.surface.withAlpha(std::min(palette.surface.alpha(), 0.45));
        style.widgetBorderColor = palette.selectionStroke;
        style.widgetBorderWidth = border;
        style.widgetShadowColor = plainShadow;
        style.widgetShadowRadius = shadow * 18;
        break;
    case WidgetMaterial::Solid:
        style.widgetFill = palette.surface.withAlpha(1);
        style.widgetBorderColor = palette.accent;
        style.widgetBorderWidth = border;
        style.widgetShadowColor = plainShadow;
        style.widgetShadowRadius = shadow * 18;
        break;
    case WidgetMaterial::Outline:
        // An outline widget has no fill, so without a border it would be invisible.
        style.widgetFill = kClear;
        style.widgetBorderColor = palette.accent;
        style.widgetBorderWidth = std::max(border, 1.0);
        style.widgetShadowColor = plainShadow;
        style.widgetShadowRadius = shadow * 18;
        break;
    case WidgetMaterial::Neon:
        // Neon always glows a little in its accent, whatever the shadow strength.
        style.widgetFill = palette.surface.withAlpha(0.75);
        style.widgetBorderColor = palette.accent;
        style.widgetBorderWidth = std::max(border, 1.0);
        style.widgetShadowColor = palette.accent;
        style.widgetShadowRadius = std::max(shadow, 0.5) * 14;
        break;
    }
}

void applyWidgetStyle(DesktopStyle &style, const ThemeRecipe &recipe, const FontCatalog &fonts)
{
    const ThemeWidget &widget = recipe.widget;
    const ThemePalette &palette = recipe.palette;
    const ThemeFont &clock = recipe.typography.clock;
    const ThemeFont &text = recipe.typography.widget;

    // A larger clock widens the widget; a smaller one keeps the standard width so short dates
    // still fit.
    const double width = clock.sizeScale > 1 ? 220 * clock.sizeScale : 220;
    const double height = (widget.paddingScale + clock.sizeScale) * 0.5
                          * (widget.showDate ? 96 : 68);
    style.widgetSize = QSizeF(width, height);
    switch (widget.cornerStyle) {
    case WidgetCornerStyle::Sharp:
        style.widgetCornerRadius = 4;
        break;
    case WidgetCornerStyle::Rounded:
        style.widgetCornerRadius = 18;
        break;
    case WidgetCornerStyle::Pill:
        style.widgetCornerRadius = height / 2;
        break;
    }
    style.widgetMaterial = widget.material;
    applyWidgetMaterial(style, widget, palette);
    const double pad = widget.paddingScale;
    style.widgetPadding = EdgeInsets{12 * pad, 16 * pad, 12 * pad, 16 * pad};
    style.widgetTimeFont = clock.font(34, fonts);
    style.widgetDateFont = text.font(13, fonts);
    style.widgetTextColor = palette.textPrimary;
    style.widgetSecondaryTextColor = palette.textSecondary;
    style.widgetTimeTracking = clock.tracking;
    style.widgetDateTracking = text.tracking;
    style.widgetTimeCase = textCase(clock.letterCase);
    style.widgetDateCase = textCase(text.letterCase);
    style.clockFormat = widget.clockFormat;
    style.clockShowsDate = widget.showDate;
}

} // namespace

DesktopStyle ThemeStyleMapper::map(const ThemeRecipe &recipe) const
{
    DesktopStyle style = DesktopStyle::standard();
    const ThemePalette &palette = recipe.palette;
    const ThemeIcons &icons = recipe.icons;
    const ThemeFont &label = recipe.typography.label;

    // Icons, labels, grid and selection.
    style.iconSize = icons.sizeScale * 64;
    double extraWidth = 36;
    QSizeF spacing(4, 8);
    switch (recipe.grid.density) {
    case GridDensity::Compact:
        extraWidth = 24;
        spacing = QSizeF(2, 4);
        break;
    case GridDensity::Regular:
        extraWidth = 36;
        spacing = QSizeF(4, 8);
        break;
    case GridDensity::Airy:
        extraWidth = 60;
        spacing = QSizeF(12, 18);
        break;
    }
    // Hover labels still need their room, only hidden ones give it back.
    const double cellHeight = icons.labelPlacement == LabelPlacement::Hidden
                                  ? style.iconSize + 12
                                  : style.iconSize + label.sizeScale * 40;
    style.cellSize = QSizeF(style.iconSize + extraWidth, cellHeight);
    style.gridSpacing = spacing;
    style.gridAlignment = recipe.grid.alignment;
    style.labelFont = label.font(12, fonts);
    style.labelColor = palette.textPrimary;
    style.labelShadowColor = palette.shadow;
    style.labelShadowRadius = 2;
    style.labelTracking = label.tracking;
    style.labelCase = textCase(label.letterCase);
    style.labelPlacement = icons.labelPlacement;
    style.iconBackplate = icons.backplate;
    style.iconPlateColor = icons.plateColor;
    style.iconTintMode = icons.tintMode;
    style.iconTintColors = icons.tintColors;
    style.iconShadowColor = icons.shadow > 0 ? palette.shadow : kClear;
    style.iconShadowRadius = icons.shadow * 10;
    style.iconShadowOffset = QSizeF(0, icons.shadow * 4);
    style.selectionFill = palette.selectionFill;
    style.selectionStroke = palette.selectionStroke;

    applyWidgetStyle(style, recipe, fonts);

    style.pillFont = recipe.typography.widget.font(14, fonts);
    style.pillTextColor = palette.textPrimary;
    style.pillFill = palette.surfaceSecondary;
    style.pillBorderColor = palette.selectionStroke;

    style.dock = dockStyle(recipe, fonts);
    style.sceneFolderTokens = SceneFolderTokens::fromPalette(palette);
    // The widget frame borrows the Dock's look, so it must follow the Dock style above.
    if (const auto material = widgetFrameMaterial(recipe))
        style.widgetFrame = WidgetFrameTokens::make(*material, style.dock, palette.textPrimary,
                                                    palette.textSecondary);
    else
        style.widgetFrame.reset();

    style.wallpaper = recipe.wallpaper;
    // Particles start switched off; the recipe's effect is only a suggestion the user turns on.
    style.ambient = recipe.ambient;
    style.ambient.effect = AmbientEffect::None;
    style.suggestedAmbient = recipe.ambient;
    return style;
}

DockStyle dockStyle(const ThemeRecipe &recipe, const FontCatalog &catalog)
{
    const ThemeColor black{0, 0, 0, 1};
    const auto opaque = [](const ThemeColor &color) { return color.withAlpha(1); };
    const ThemeDock d = resolvedDock(recipe);
    const ThemePalette &p = recipe.palette;

    // The Dock stands on the wallpaper, whose dominant colour is the palette background.
    const ThemeColor backdrop = p.background.composited(black);
    const ThemeColor shelf = d.shelfColor.composited(backdrop);
    // Labels need a nearly solid fill even on a clear glass shelf, or they would not read.
    const ThemeColor labelFill =
        d.shelfColor.withAlpha(std::max(d.shelfColor.alpha(), 0.92)).composited(backdrop);

    DockStyle style;
    style.shelf = d.shelf;
    style.frameMaterial = std::nullopt;
    style.shelfEdge = DockShelfEdgeStyle::Subtle;
    style.shelfColor = d.shelfColor;
    style.trimColor = d.trimColor;
    style.iconFrame = d.iconFrame;
    style.frameColor = d.frameColor;
    style.indicator = d.indicator;
    style.indicatorColor = d.indicatorColor.withContrast(shelf);
    style.accentColor = p.accent;
    style.shadowColor = p.shadow;
    style.labelFont = d.labelFont.font(13, catalog);
    style.labelTextColor = p.textPrimary.withContrast(labelFill);
    style.labelFillColor = labelFill;
    style.iconScale = std::clamp(recipe.icons.sizeScale, 0.9, 1.1);
    style.appIcons = resolvedAppIcons(recipe);
    style.tintColors = DockTintColors{opaque(p.background).mixed(black, 0.55), opaque(d.trimColor),
                                      opaque(p.accent)};
    return style;
}

} // namespace brivel
