// SPDX-License-Identifier: MIT
#include "look/DesktopStyle.h"

#include "style/FontCatalog.h"
#include "recipe/ThemeRecipe.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

DesktopStyle makeStandardDesktopStyle()
{
    // The system-only catalog: the standard style must not depend on which extra fonts this
    // machine has. "SF Rounded" and "SF Mono" fall back to the desktop's rounded and
    // fixed-pitch faces there.
    const FontCatalog fonts = FontCatalog::systemOnly();
    DesktopStyle style;
    style.labelFont = fonts.font(FontFamily::SfPro, QFont::Medium, 12);
    style.cloudBadgeFont = fonts.font(FontFamily::SfPro, QFont::Bold, 12);
    style.widgetTimeFont = fonts.font(FontFamily::SfRounded, QFont::DemiBold, 34);
    style.widgetDateFont = fonts.font(FontFamily::SfPro, QFont::Medium, 13);
    style.pillFont = fonts.font(FontFamily::SfPro, QFont::Medium, 14);
    style.debugFont = fonts.font(FontFamily::SfMono, QFont::Normal, 11);

    const ThemeRecipe &recipe = ThemeRecipe::defaultRecipe();
    style.dock = DockStyle::standard();
    style.wallpaper = recipe.wallpaper;
    style.ambient = recipe.ambient;
    style.suggestedAmbient = recipe.ambient;
    style.palette = recipe.palette;
    style.sceneFolderTokens = SceneFolderTokens::standard();
    return style;
}

} // namespace

const DesktopStyle &DesktopStyle::standard()
{
    static const DesktopStyle s_standard = makeStandardDesktopStyle();
    return s_standard;
}

DesktopStyle DesktopStyle::showcased(std::optional<DesktopNameVisibility> names, double screenWidth,
                                     double screenHeight) const
{
    DesktopStyle style = *this;
    const double side = screenWidth * 0.075;
    if (iconSize > 0)
        style.gridSpacing.setWidth(gridSpacing.width() * (side / iconSize));
    // The rows fill 12 % of the screen height each; the icon takes its share of that.
    style.gridSpacing.setHeight(std::max(0.0, screenHeight * 0.12 - side));
    style.iconSize = side;
    style.cellSize = QSizeF(side, side);
    style.gridAlignment = GridAlignment::Right;
    style.labelPlacement = names ? brivel::labelPlacement(*names) : LabelPlacement::OnHover;
    style.labelFloats = true;
    // Rows of large icons stand close; a name shown at all times must not lie over the row below.
    if (style.labelPlacement == LabelPlacement::Below)
        style.gridSpacing.setHeight(
            std::max(style.gridSpacing.height(), std::ceil(style.iconReach()) - side));
    return style;
}

double DesktopStyle::iconReach() const
{
    QFont font = labelFont;
    font.setLetterSpacing(QFont::AbsoluteSpacing, labelTracking);
    return 2 * selectionPadding + iconSize + labelSpacing
           + std::max(1, labelLineLimit) * QFontMetricsF(font).lineSpacing()
           + labelShadowOffset.height() + labelShadowRadius;
}

DesktopStyle DesktopStyle::withIconChoices(DesktopIconSize size,
                                           std::optional<DesktopNameVisibility> names,
                                           std::optional<QSizeF> firstScreen) const
{
    if (size == DesktopIconSize::Showcase && firstScreen)
        return showcased(names, firstScreen->width(), firstScreen->height());
    DesktopStyle style = *this;
    // The cell keeps the world's room around the icon; the gaps keep their proportion to it.
    if (const std::optional<double> points = iconPoints(size); points && iconSize > 0) {
        const double growth = *points - iconSize;
        const double ratio = *points / iconSize;
        style.iconSize = *points;
        style.cellSize = QSizeF(cellSize.width() + growth, cellSize.height() + growth);
        style.gridSpacing = gridSpacing * ratio;
    }
    if (names)
        style.labelPlacement = brivel::labelPlacement(*names);
    return style;
}

} // namespace brivel
