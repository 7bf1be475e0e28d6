// SPDX-License-Identifier: MIT
#include "settings/window/LivingWorldsSection.h"

#include "living/LivingWorldSettings.h"
#include "living/LivingWorldsController.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace brivel {

LivingWorldsSection::LivingWorldsSection(LivingWorldsController &living, QWidget *parent)
    : SettingsGroup(QStringLiteral("Living Worlds & Power"), parent)
    , m_living(&living)
    , m_settings(living.parts().settings)
{
    m_pauseAll = new QCheckBox(QStringLiteral("Pause all animation"), this);
    m_pauseAll->setObjectName(QStringLiteral("pauseAll"));
    m_pauseAll->setToolTip(QStringLiteral("Every living world shows its still; each world keeps "
                                          "its own Animated / Still choice for when you turn "
                                          "this off."));
    addRow(m_pauseAll);
    m_playOnBattery = new QCheckBox(QStringLiteral("Play on battery"), this);
    m_playOnBattery->setObjectName(QStringLiteral("playOnBattery"));
    addRow(m_playOnBattery);
    addFooter(QStringLiteral(
        "A living world is a seamless, silent loop made from its painting; only scenery moves, "
        "people stay still. Loops pause and show the still when the desktop is covered, in "
        "full-screen apps, in Low Power Mode, while displays sleep, with Reduce Motion, and on "
        "battery unless Play on battery is on."));

    connect(m_pauseAll, &QCheckBox::toggled, this, [this](bool pauses) {
        if (m_living)
            m_living->setPausesAll(pauses);
    });
    connect(m_playOnBattery, &QCheckBox::toggled, this, [this](bool plays) {
        if (m_settings)
            m_settings->setPlaysOnBattery(plays);
    });
    if (m_settings)
        connect(m_settings, &LivingWorldSettings::changed, this,
                &LivingWorldsSection::syncFromSettings);
    syncFromSettings();
}

LivingWorldsSection::~LivingWorldsSection() = default;

void LivingWorldsSection::syncFromSettings()
{
    const QSignalBlocker pauseBlocker(m_pauseAll);
    const QSignalBlocker batteryBlocker(m_playOnBattery);
    m_pauseAll->setChecked(m_settings && m_settings->pausesAll());
    m_playOnBattery->setChecked(m_settings && m_settings->playsOnBattery());
}

} // namespace brivel
