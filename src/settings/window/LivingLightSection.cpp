// SPDX-License-Identifier: MIT
#include "settings/window/LivingLightSection.h"

#include "living/LivingLightSettings.h"
#include "settings/AppearanceChoices.h"
#include "settings/window/SettingsPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

namespace brivel {

LivingLightSection::LivingLightSection(LivingLightSettings &settings, QString recipeID,
                                       QWidget *parent)
    : SettingsGroup(QStringLiteral("Living Light"), parent)
    , m_settings(&settings)
    , m_recipeID(std::move(recipeID))
{
    m_mode = makeSettingsPicker(appearanceChoices(AppearanceOption::LivingLightMode),
                                QStringLiteral("livingLightMode"), this);
    addRow(QStringLiteral("Living Light"), m_mode);
    m_intensity = makeSettingsPicker(appearanceChoices(AppearanceOption::LivingLightIntensity),
                                     QStringLiteral("livingLightIntensity"), this);
    addRow(QStringLiteral("Intensity"), m_intensity);
    // With no world on screen there is no world to switch.
    if (!m_recipeID.isEmpty()) {
        m_world = new QCheckBox(QStringLiteral("Living Light in this world"), this);
        m_world->setObjectName(QStringLiteral("livingLightWorld"));
        addRow(m_world);
    }
    addFooter(QStringLiteral(
        "Brivel never adds glows on its own. Right-click a light in the wallpaper \u203A Make "
        "This Glow to have it glow now and then, one glow at a time; right-click it again \u203A "
        "Remove Glow. Living Light follows the Living Worlds power rules and is off with Reduce "
        "Motion; nothing runs between glows. Dock objects and folders always stay still."));

    // Every pick is stored, the one already shown too.
    onSettingsPick<LivingLightMode>(m_mode, this, [this](LivingLightMode mode) {
        if (m_settings)
            m_settings->setMode(mode);
    });
    onSettingsPick<LivingLightIntensity>(m_intensity, this, [this](LivingLightIntensity intensity) {
        if (m_settings)
            m_settings->setIntensity(intensity);
    });
    if (m_world) {
        connect(m_world, &QCheckBox::toggled, this, [this](bool isOn) {
            if (m_settings)
                m_settings->setWorldOff(isOn, m_recipeID);
        });
    }
    connect(&settings, &LivingLightSettings::modeChanged, this,
            &LivingLightSection::syncFromSettings);
    connect(&settings, &LivingLightSettings::intensityChanged, this,
            &LivingLightSection::syncFromSettings);
    connect(&settings, &LivingLightSettings::worldsOffChanged, this,
            &LivingLightSection::syncFromSettings);
    syncFromSettings();
}

LivingLightSection::~LivingLightSection() = default;

void LivingLightSection::syncFromSettings()
{
    if (!m_settings)
        return;
    showPickerValue(m_mode, rawValue(m_settings->mode()));
    showPickerValue(m_intensity, rawValue(m_settings->intensity()));
    const bool lightsOn = m_settings->mode() != LivingLightMode::Off;
    setSettingsRowEnabled(m_intensity, lightsOn);
    if (m_world) {
        const QSignalBlocker blocker(m_world);
        m_world->setChecked(!m_settings->isWorldOff(m_recipeID));
        m_world->setEnabled(lightsOn);
    }
}

} // namespace brivel
