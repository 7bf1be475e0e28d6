// SPDX-License-Identifier: MIT
#pragma once

#include "ui/SettingsGroup.h"

#include <QPointer>
#include <QString>

class QCheckBox;

namespace brivel {

class LivingLightSettings;

/// The group "Living Light": the mode, the intensity and whether the world now shown has its
/// lights, each set through the settings' own operation (which stores it and restarts the
/// light loop). While the mode is off the other two are disabled, their values kept. Without a
/// world (`recipeID` empty) the world's switch is left out. Follows changes made elsewhere. The
/// settings must outlive the section. Main thread.
class LivingLightSection final : public SettingsGroup
{
    Q_OBJECT
public:
    LivingLightSection(LivingLightSettings &settings, QString recipeID, QWidget *parent = nullptr);
    ~LivingLightSection() override;

    QComboBox *modePicker() const { return m_mode; }
    QComboBox *intensityPicker() const { return m_intensity; }
    /// Null without a world.
    QCheckBox *worldSwitch() const { return m_world; }

private:
    void syncFromSettings();

    QPointer<LivingLightSettings> m_settings;
    QString m_recipeID;
    QComboBox *m_mode = nullptr;
    QComboBox *m_intensity = nullptr;
    QCheckBox *m_world = nullptr;
};

} // namespace brivel
