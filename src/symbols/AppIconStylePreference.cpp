// SPDX-License-Identifier: MIT
#include "symbols/AppIconStylePreference.h"

#include "foundation/UserDefaults.h"

namespace brivel {

namespace {

const QString kAppIconsDefaultStyleKey = QStringLiteral("appIcons.defaultStyle");

} // namespace

AppIconStylePreference::AppIconStylePreference(UserDefaults &defaults, QObject *parent)
    : QObject(parent),
      m_defaults(&defaults),
      m_style(enumFromRawValue<DockAppIconStyle>(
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

} // namespace brivel
