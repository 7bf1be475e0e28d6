// SPDX-License-Identifier: MIT
#include "living/LivingWorldSettings.h"

#include "foundation/Preferences.h"

namespace brivel {

namespace {

const QString kPlayOnBatteryKey = QStringLiteral("livingWorlds.playOnBattery");
const QString kSkipCostQuestionKey = QStringLiteral("livingWorlds.skipCostQuestion");
const QString kPauseAllKey = QStringLiteral("livingWorlds.pauseAll");

} // namespace

LivingWorldSettings::LivingWorldSettings(Preferences &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
    , m_playsOnBattery(defaults.boolValue(kPlayOnBatteryKey))
    , m_asksBeforeSpending(!defaults.boolValue(kSkipCostQuestionKey))
    , m_pausesAll(defaults.boolValue(kPauseAllKey))
{
}

void LivingWorldSettings::setPlaysOnBattery(bool plays)
{
    store(m_playsOnBattery, plays, kPlayOnBatteryKey, plays);
}

void LivingWorldSettings::setAsksBeforeSpending(bool asks)
{
    store(m_asksBeforeSpending, asks, kSkipCostQuestionKey, !asks);
}

void LivingWorldSettings::setPausesAll(bool pauses)
{
    store(m_pausesAll, pauses, kPauseAllKey, pauses);
}

// The key is written even when the value is unchanged, so what is on disk always matches what
// the settings window shows.
void LivingWorldSettings::store(bool &field, bool value, const QString &key, bool storedValue)
{
    const bool differs = field != value;
    field = value;
    m_defaults->set(key, storedValue);
    if (differs)
        Q_EMIT changed();
}

} // namespace brivel
