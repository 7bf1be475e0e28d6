// SPDX-License-Identifier: MIT
#include "settings/window/LivingLightSection.h"

#include "living/LivingLightSettings.h"
#include "settings/AppearanceChoices.h"
#include "settings/window/SettingsGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace brivel {

LivingLightSection::LivingLightSection(LivingLightSettings &settings, QString recipeID,
                                       QWidget *parent)
    : QWidget(parent)
    , m_settings(&settings)
    , m_recipeID(std::move(recipeID))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *group = new SettingsGroup(QStringLiteral("Living Light"), this);
    m_mode = makeSettingsPicker(appearanceChoices(AppearanceOption::LivingLightMode),
                                QStringLiteral("livingLightMode"), group);
    group->addRow(QStringLiteral("Living Light"), m_mode);
    m_intensity = makeSettingsPicker(appearanceChoices(AppearanceOption::LivingLightIntensity),
                                     QStringLiteral("livingLightIntensity"), group);
    group->addRow(QStringLiteral("Intensity"), m_intensity);
    // With no world on screen there is no world to switch.
    if (!m_recipeID.isEmpty()) {
        m_world = new QCheckBox(QStringLiteral("Living Light in this world"), group);
        m_world->setObjectName(QStringLiteral("livingLightWorld"));
        group->addRow(m_world);
    }
    group->addFooter(QStringLiteral(
        "Brivel never adds glows on its own. Right-click a light in the wallpaper \u203A Make "
        "This Glow to have it glow now and then, one glow at a time; right-click it again \u203A "
        "Remove Glow. Living Light follows the Living Worlds power rules and is off with Reduce "
        "Motion; nothing runs between glows. Dock objects and folders always stay still."));
    layout->addWidget(group);

    // Every pick is stored, the one already shown too.
    connect(m_mode, &QComboBox::activated, this, [this](int index) {
        if (const auto mode = enumFromRawValue<LivingLightMode>(pickerValue(m_mode, index));
            mode && m_settings)
            m_settings->setMode(*mode);
    });
    connect(m_intensity, &QComboBox::activated, this, [this](int index) {
        if (const auto intensity =
                enumFromRawValue<LivingLightIntensity>(pickerValue(m_intensity, index));
            intensity && m_settings)
            m_settings->setIntensity(*intensity);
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
