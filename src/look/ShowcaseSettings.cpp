// SPDX-License-Identifier: MIT
#include "look/ShowcaseSettings.h"

#include "foundation/SetIfChanged.h"
#include "foundation/Preferences.h"

namespace brivel {

ShowcaseSettings::ShowcaseSettings(Preferences *defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    if (!defaults)
        return;
    // Only a stored Boolean counts: "0" or 0 here was not written by the settings toggle.
    const QVariant applies = defaults->object(QLatin1String(newWorldsKey));
    if (applies.typeId() == QMetaType::Bool)
        m_appliesToNewWorlds = applies.toBool();
    if (const std::optional<QVariantMap> lanes = defaults->dictionary(QLatin1String(lanesKey))) {
        QMap<QString, bool> read;
        for (auto it = lanes->cbegin(); it != lanes->cend(); ++it) {
            if (it.value().typeId() != QMetaType::Bool)
                return; // one foreign value makes the whole record untrustworthy
            read.insert(it.key(), it.value().toBool());
        }
        m_lanes = std::move(read);
    }
}

void ShowcaseSettings::setAppliesToNewWorlds(bool applies)
{
    setIfChanged(this, m_appliesToNewWorlds, applies, &ShowcaseSettings::appliesToNewWorldsChanged);
}

void ShowcaseSettings::chooseAppliesToNewWorlds(bool applies)
{
    setAppliesToNewWorlds(applies);
    if (m_defaults)
        m_defaults->set(QLatin1String(newWorldsKey), applies);
}

void ShowcaseSettings::setLanes(const QMap<QString, bool> &lanes)
{
    setIfChanged(this, m_lanes, lanes, &ShowcaseSettings::lanesChanged);
}

} // namespace brivel
