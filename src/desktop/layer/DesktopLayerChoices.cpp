// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopLayerChoices.h"

#include "foundation/Preferences.h"

namespace brivel {

const QString DesktopLayerChoices::HiddenForWorldKey = QStringLiteral(
    "desktopLayer.userHiddenForWorld");
const QString DesktopLayerChoices::SystemRestoredKey = QStringLiteral("desktopLayer.macRestored");

bool DesktopLayerChoices::showsOnLaunch() const
{
    if (m_defaults->string(HiddenForWorldKey))
        return false;
    return !isSystemRestored();
}

bool DesktopLayerChoices::showsForWorld(const QString &worldID) const
{
    const std::optional<QString> hiddenFor = m_defaults->string(HiddenForWorldKey);
    if (!hiddenFor)
        return true;
    if (*hiddenFor == worldID)
        return false;
    m_defaults->remove(HiddenForWorldKey);
    return true;
}

bool DesktopLayerChoices::isSystemRestored() const
{
    return m_defaults->boolValue(SystemRestoredKey);
}

void DesktopLayerChoices::setSystemRestored(bool restored)
{
    m_defaults->set(SystemRestoredKey, restored);
}

void DesktopLayerChoices::setHiddenForWorld(const QString &worldID)
{
    m_defaults->set(HiddenForWorldKey, worldID);
}

void DesktopLayerChoices::removeHiddenForWorld()
{
    m_defaults->remove(HiddenForWorldKey);
}

} // namespace brivel
