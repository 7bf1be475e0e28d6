// SPDX-License-Identifier: MIT
#include "look/WidgetFrameTokens.h"

#include <algorithm>
#include <utility>

namespace brivel {

WidgetFrameArt::WidgetFrameArt(QString recipeID, QImage image, const ThemeColor &measuredCenter,
                               std::optional<ThemeColor> calmPanel)
    : m_recipeID(std::move(recipeID))
    , m_image(std::move(image))
    , m_centerColor(calmPanel.value_or(measuredCenter))
    , m_calmPanel(calmPanel)
{
    // The frame is shown at a fixed size whatever the painter's pixel size; max(1, …) keeps an
    // empty image from dividing by zero.
    const double shorter = std::max(1, std::min(m_image.width(), m_image.height()));
    const double scale = 160.0 / shorter;
    m_pointSize = QSizeF(m_image.width() * scale, m_image.height() * scale);
}

DockShelf shelfForFrameMaterial(WidgetFrameMaterial material)
{
    switch (material) {
    case WidgetFrameMaterial::Glass:
        return DockShelf::Glass;
    case WidgetFrameMaterial::Wood:
        return DockShelf::Wood;
    case WidgetFrameMaterial::Stone:
        return DockShelf::Stone;
    case WidgetFrameMaterial::Parchment:
        return DockShelf::Parchment;
    case WidgetFrameMaterial::Carpet:
        return DockShelf::Paper;
    case WidgetFrameMaterial::Neon:
        return DockShelf::Neon;
    case WidgetFrameMaterial::Pixel:
        return DockShelf::Pixel;
    case WidgetFrameMaterial::Bevel:
        return DockShelf::Bevel;
    case WidgetFrameMaterial::Paper:
        return DockShelf::Paper;
    case WidgetFrameMaterial::Metal:
        return DockShelf::Metal;
    }
    return DockShelf::Glass;
}

WidgetFrameTokens WidgetFrameTokens::make(WidgetFrameMaterial material, const DockStyle &dock,
                                          const ThemeColor &textPrimary,
                                          const ThemeColor &textSecondary)
{
    WidgetFrameTokens tokens;
    tokens.material = material;
    tokens.shelfStyle = dock;
    tokens.shelfStyle.shelf = shelfForFrameMaterial(material);
    tokens.textPrimary = textPrimary;
    tokens.textSecondary = textSecondary;
    tokens.updateTextColors();
    return tokens;
}

WidgetFrameTokens WidgetFrameTokens::withArt(std::shared_ptr<const WidgetFrameArt> newArt) const
{
    WidgetFrameTokens tokens = *this;
    tokens.art = std::move(newArt);
    tokens.updateTextColors();
    return tokens;
}

void WidgetFrameTokens::updateTextColors()
{
    // Text sits on the painted centre once there is a painting; until then the unpainted frame
    // is drawn like the shelf, so the shelf colour is what it must read on.
    const ThemeColor background = art ? art->centerColor() : shelfStyle.shelfColor;
    textColor = textPrimary.withContrast(background);
    secondaryTextColor = textSecondary.withContrast(background);
}

} // namespace brivel
