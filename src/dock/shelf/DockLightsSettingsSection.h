// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QTime>
#include <QWidget>

class QCheckBox;
class QLabel;
class QTimeEdit;

namespace brivel {

class DockLightCoordinator;
class DockLightSettings;

/// The "Dock Lights" settings section: when the Dock's lights switch by themselves. A switch
/// "Turn lights on at sunset"; while it is on, a switch "Use this computer's location" and, while
/// that one is off, the pickers "Lights on at" and "Lights off at" (hours and minutes); then a
/// footer on switching lights by hand. Every change is stored at once through the coordinator's
/// settings (which restart its schedule); turning the location on also asks the coordinator for
/// the location. The controls follow changes made elsewhere. The coordinator must outlive the
/// section. Main thread.
class DockLightsSettingsSection final : public QWidget
{
    Q_OBJECT
public:
    enum class TimeField {
        LightsOn,
        LightsOff
    };

    explicit DockLightsSettingsSection(DockLightCoordinator &lights, QWidget *parent = nullptr);
    ~DockLightsSettingsSection() override;

    /// The time a picker shows for `minutes` after midnight.
    static QTime shownTime(int minutes);
    /// Stores the hour and minute of `time` in `field`, also when it is the stored value.
    void pickTime(TimeField field, const QTime &time);
    /// Stores the location choice; turning it on asks for the location once.
    void setUsesLocation(bool uses);

    QCheckBox *sunsetToggle() const { return m_sunset; }
    QCheckBox *locationToggle() const { return m_location; }
    QTimeEdit *lightsOnPicker() const { return m_lightsOn; }
    QTimeEdit *lightsOffPicker() const { return m_lightsOff; }

private:
    void syncFromSettings();
    DockLightSettings *settings() const;

    QPointer<DockLightCoordinator> m_lights;
    QCheckBox *m_sunset = nullptr;
    QCheckBox *m_location = nullptr;
    QWidget *m_times = nullptr;
    QTimeEdit *m_lightsOn = nullptr;
    QTimeEdit *m_lightsOff = nullptr;
};

} // namespace brivel
