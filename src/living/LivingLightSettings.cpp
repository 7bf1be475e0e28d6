// SPDX-License-Identifier: MIT
#include "living/LivingLightSettings.h"

#include "foundation/SetIfChanged.h"
#include "foundation/Preferences.h"

namespace brivel {

namespace {

const QString kLivingLightModeKey = QStringLiteral("livingLight.mode");
const QString kLivingLightIntensityKey = QStringLiteral("livingLight.intensity");
const QString kLivingLightWorldsOffKey = QStringLiteral("livingLight.worldsOff");

QStringList storedWorldsOff(const Preferences &defaults)
{
    const std::optional<QVariantList> list = defaults.array(kLivingLightWorldsOffKey);
    if (!list)
        return {};
    QStringList ids;
    for (const QVariant &item : *list) {
        // One element of another type spoils the list as a whole, as a list of texts would.
        if (item.typeId() != QMetaType::QString)
            return {};
        ids.append(item.toString());
    }
    ids.sort();
    ids.removeDuplicates();
    return ids;
}

} // namespace

LivingLightSettings::LivingLightSettings(Preferences &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
    , m_mode(defaults.string(kLivingLightModeKey) == QStringLiteral("off")
                 ? LivingLightMode::Off
                 : LivingLightMode::Automatic)
    , m_intensity(defaults.string(kLivingLightIntensityKey) == QStringLiteral("lively")
                      ? LivingLightIntensity::Lively
                      : LivingLightIntensity::Subtle)
    , m_worldsOff(storedWorldsOff(defaults))
{
}

void LivingLightSettings::setMode(LivingLightMode mode)
{
    setIfChanged(this, m_mode, mode, &LivingLightSettings::modeChanged);
    m_defaults->set(kLivingLightModeKey, rawValue(mode));
    runOnChange();
}

void LivingLightSettings::setIntensity(LivingLightIntensity intensity)
{
    setIfChanged(this, m_intensity, intensity, &LivingLightSettings::intensityChanged);
    m_defaults->set(kLivingLightIntensityKey, rawValue(intensity));
    runOnChange();
}

void LivingLightSettings::setWorldOff(bool isOn, const QString &recipeID)
{
    QStringList worldsOff = m_worldsOff;
    if (isOn) {
        worldsOff.removeAll(recipeID);
    } else if (!worldsOff.contains(recipeID)) {
        worldsOff.append(recipeID);
        worldsOff.sort();
    }
    setIfChanged(this, m_worldsOff, worldsOff, &LivingLightSettings::worldsOffChanged);
    m_defaults->set(kLivingLightWorldsOffKey, m_worldsOff);
    runOnChange();
}

void LivingLightSettings::runOnChange()
{
    if (onChange)
        onChange();
}

} // namespace brivel
