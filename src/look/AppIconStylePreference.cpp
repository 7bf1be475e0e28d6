// SPDX-License-Identifier: MIT
#include "look/AppIconStylePreference.h"

#include "foundation/Preferences.h"
#include "recipe/DockStyleMapping.h"

namespace brivel {

namespace {

const QString kAppIconsDefaultStyleKey = QStringLiteral("appIcons.defaultStyle");

} // namespace

AppIconStylePreference::AppIconStylePreference(Preferences &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
    , m_style(enumFromRawValue<DockAppIconStyle>(
                  defaults.string(kAppIconsDefaultStyleKey).value_or(QString()))
                  .value_or(DockAppIconStyle::Painted))
{
}

void AppIconStylePreference::setStyle(DockAppIconStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    m_defaults->set(kAppIconsDefaultStyleKey, rawValue(style));
    Q_EMIT styleChanged(style);
}

ThemeRecipe AppIconStylePreference::applyingIconStyle(ThemeRecipe recipe) const
{
    if (!recipe.dock || recipe.dock->appIcons)
        return recipe;
    DockAppIcons icons = resolvedAppIcons(recipe);
    icons.style = m_style;
    recipe.dock->appIcons = icons;
    return recipe;
}

} // namespace brivel
