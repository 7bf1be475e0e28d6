// SPDX-License-Identifier: MIT
#include "wish/WishPillSettings.h"

#include "foundation/SetIfChanged.h"
#include "foundation/Preferences.h"

namespace brivel {

QString wishPillModeMenuTitle(WishPillMode mode)
{
    switch (mode) {
    case WishPillMode::Always:
        return QStringLiteral("Always");
    case WishPillMode::OnHover:
        return QStringLiteral("On Hover");
    case WishPillMode::Hidden:
        return QStringLiteral("Hidden");
    }
    return {};
}

WishPillSettings::WishPillSettings(Preferences *defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    if (!defaults)
        return;
    // Only a stored string counts, matched exactly: anything else keeps the desktop bare until
    // the user picks a mode, and the odd value stays for whoever wrote it.
    const QVariant stored = defaults->object(QLatin1String(modeKey));
    if (stored.typeId() == QMetaType::QString) {
        if (const std::optional<WishPillMode> mode = enumFromRawValue<WishPillMode>(
                stored.toString()))
            m_mode = *mode;
    }
}

void WishPillSettings::updateMode(WishPillMode mode)
{
    setIfChanged(this, m_mode, mode, &WishPillSettings::modeChanged);
}

void WishPillSettings::setMode(WishPillMode mode)
{
    if (!setIfChanged(this, m_mode, mode, &WishPillSettings::modeChanged))
        return;
    if (m_defaults)
        m_defaults->set(QLatin1String(modeKey), rawValue(mode));
}

} // namespace brivel
