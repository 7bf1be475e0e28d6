// SPDX-License-Identifier: MIT
#include "userfiles/DesktopIconPreferences.h"

#include "foundation/SetIfChanged.h"
#include "foundation/Preferences.h"

namespace brivel {

DesktopIconPreferences::DesktopIconPreferences(Preferences *defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    if (!defaults)
        return;
    if (const std::optional<QString> size = defaults->string(QLatin1String(sizeKey)))
        m_size = enumFromRawValue<DesktopIconSize>(*size).value_or(DesktopIconSize::Standard);
    if (const std::optional<QString> names = defaults->string(QLatin1String(namesKey)))
        m_names = enumFromRawValue<DesktopNameVisibility>(*names);
}

void DesktopIconPreferences::chooseSize(DesktopIconSize size)
{
    if (!setIfChanged(this, m_size, size, &DesktopIconPreferences::sizeChanged))
        return;
    if (m_defaults)
        m_defaults->set(QLatin1String(sizeKey), rawValue(size));
    Q_EMIT chosen();
}

void DesktopIconPreferences::chooseNames(DesktopNameVisibility names)
{
    if (!setIfChanged(this, m_names, std::optional(names), &DesktopIconPreferences::namesChanged))
        return;
    if (m_defaults)
        m_defaults->set(QLatin1String(namesKey), rawValue(names));
    Q_EMIT chosen();
}

void DesktopIconPreferences::setSize(DesktopIconSize size)
{
    setIfChanged(this, m_size, size, &DesktopIconPreferences::sizeChanged);
}

void DesktopIconPreferences::setNames(std::optional<DesktopNameVisibility> names)
{
    setIfChanged(this, m_names, names, &DesktopIconPreferences::namesChanged);
}

} // namespace brivel
