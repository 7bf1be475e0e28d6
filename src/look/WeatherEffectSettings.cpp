// SPDX-License-Identifier: MIT
#include "look/WeatherEffectSettings.h"

#include "foundation/Preferences.h"

namespace brivel {

WeatherEffectSettings::WeatherEffectSettings(Preferences &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
    , m_choice(defaults.string(QLatin1String(choiceKey)).value_or(QStringLiteral("off")))
{
}

void WeatherEffectSettings::setChoice(const QString &choice)
{
    if (choice == m_choice)
        return;
    m_choice = choice;
    Q_EMIT choiceChanged(m_choice);
}

void WeatherEffectSettings::setShowsSuggested(bool on)
{
    setChoice(on ? QStringLiteral("suggested") : QStringLiteral("off"));
    // Written and announced even when unchanged: the user acted, so the world is shown again
    // under the stored choice.
    if (m_defaults)
        m_defaults->set(QLatin1String(choiceKey), m_choice);
    if (m_onChange)
        m_onChange();
}

QList<WeatherEffectSettings::Option> WeatherEffectSettings::options(AmbientEffect suggested)
{
    QList<Option> options{{QStringLiteral("off"), QStringLiteral("Off")}};
    options.append({QStringLiteral("suggested"),
                    suggested == AmbientEffect::None
                        ? QStringLiteral("On (no suggestion for this world)")
                        : QStringLiteral("On \u2014 %1 (suggested)").arg(displayName(suggested))});
    for (const auto &[effect, raw] : EnumRawValues<AmbientEffect>::values) {
        if (effect != AmbientEffect::None)
            options.append({QString::fromLatin1(raw), displayName(effect)});
    }
    return options;
}

} // namespace brivel
