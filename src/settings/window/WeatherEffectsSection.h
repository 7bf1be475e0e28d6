// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace brivel {

class WeatherEffectSettings;

/// The "Weather Effects" settings section: a switch "Show each world's suggested weather (rain,
/// snow, falling particles)" that reads as on whenever the choice is anything but "off" and sets
/// it through `WeatherEffectSettings::setShowsSuggested`, over a caption saying it is off by
/// default and where a world turns its own on or off. The settings must outlive the section.
class WeatherEffectsSection final : public QWidget
{
    Q_OBJECT
public:
    explicit WeatherEffectsSection(WeatherEffectSettings &settings, QWidget *parent = nullptr);
    ~WeatherEffectsSection() override;

    QCheckBox *toggle() const { return m_toggle; }

private:
    void syncFromSettings();

    QPointer<WeatherEffectSettings> m_settings;
    QCheckBox *m_toggle = nullptr;
};

} // namespace brivel
