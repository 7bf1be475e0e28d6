// SPDX-License-Identifier: MIT
#pragma once

#include "ui/SettingsGroup.h"

#include <QPointer>

class QCheckBox;

namespace brivel {

class LivingWorldSettings;
class LivingWorldsController;

/// The group "Living Worlds & Power": "Pause all animation" (through the controller, which
/// refreshes every living wallpaper) and "Play on battery" (stored in the controller's settings;
/// the play-or-still policy follows it by itself). Both follow changes made elsewhere. The
/// controller and its settings must outlive the section. Main thread.
class LivingWorldsSection final : public SettingsGroup
{
    Q_OBJECT
public:
    explicit LivingWorldsSection(LivingWorldsController &living, QWidget *parent = nullptr);
    ~LivingWorldsSection() override;

    QCheckBox *pauseAllSwitch() const { return m_pauseAll; }
    QCheckBox *playOnBatterySwitch() const { return m_playOnBattery; }

private:
    void syncFromSettings();

    QPointer<LivingWorldsController> m_living;
    QPointer<LivingWorldSettings> m_settings;
    QCheckBox *m_pauseAll = nullptr;
    QCheckBox *m_playOnBattery = nullptr;
};

} // namespace brivel
