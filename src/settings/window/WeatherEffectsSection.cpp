// SPDX-License-Identifier: MIT
#include "settings/window/WeatherEffectsSection.h"

#include "look/WeatherEffectSettings.h"
#include "ui/SettingsGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace brivel {

WeatherEffectsSection::WeatherEffectsSection(WeatherEffectSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(&settings)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A group as the others are: its switch on the framed panel, the note under it.
    auto *group = new SettingsGroup(QStringLiteral("Weather Effects"), this);
    group->setObjectName(QStringLiteral("weatherGroup"));
    m_toggle = new QCheckBox(
        QStringLiteral("Show each world's suggested weather (rain, snow, falling particles)"),
        group);
    m_toggle->setObjectName(QStringLiteral("showsSuggested"));
    group->addRow(m_toggle);
    group->addFooter(QStringLiteral("Off by default. A world can turn its own on or off in "
                                    "Customize This World\u2026 or from the desktop's menu."),
                     QStringLiteral("caption"));
    layout->addWidget(group);

    connect(m_toggle, &QCheckBox::toggled, this, [this](bool on) {
        if (m_settings)
            m_settings->setShowsSuggested(on);
    });
    connect(&settings, &WeatherEffectSettings::choiceChanged, this,
            &WeatherEffectsSection::syncFromSettings);
    syncFromSettings();
}

WeatherEffectsSection::~WeatherEffectsSection() = default;

void WeatherEffectsSection::syncFromSettings()
{
    if (!m_settings)
        return;
    // An effect name set elsewhere reads as on as well; only "off" is off.
    const QSignalBlocker blocker(m_toggle);
    m_toggle->setChecked(m_settings->choice() != QLatin1String("off"));
}

} // namespace brivel
