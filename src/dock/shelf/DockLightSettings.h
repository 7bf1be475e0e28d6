// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/SunSchedule.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace brivel {

class Preferences;

/// The user's on/off choice for every Dock light of every world and the lights' schedule
/// options, kept in the user defaults:
/// - "dockLights.states": Data, compact JSON {world key: {light key: bool}};
/// - "dockLights.followsSunset", "dockLights.usesLocation": Booleans;
/// - "dockLights.times": Data, compact JSON {"lightsOn": int, "lightsOff": int}.
/// Loaded once at creation (absent or undecodable: empty states, false, 19:00 / 07:00) and never
/// reloaded; only this class writes the keys. Main thread only.
class DockLightSettings : public QObject
{
    Q_OBJECT
public:
    using States = QHash<QString, QHash<QString, bool>>;

    explicit DockLightSettings(Preferences &defaults, QObject *parent = nullptr);

    /// The user-defaults key of `usesLocation`, for whoever must know the choice before the
    /// settings exist.
    static QString usesLocationKey();

    /// The stored state of light `lightKey` in world `worldKey`; false when either is missing
    /// (a light stored as off and one never stored read the same).
    bool storedState(const QString &lightKey, const QString &worldKey) const;
    /// Stores `on` for each of `lightKeys` in world `worldKey`, then writes all states (also for
    /// an empty list). Does not call `onScheduleChange`.
    void setStoredState(bool on, const QStringList &lightKeys, const QString &worldKey);

    const States &states() const { return m_states; }
    /// Replaces the states in memory only; nothing is written.
    void setStates(const States &states);

    bool followsSunset() const { return m_followsSunset; }
    bool usesLocation() const { return m_usesLocation; }
    const SunSchedule::Times &times() const { return m_times; }
    /// Each setter stores the value, writes its key and then calls `onScheduleChange`, on every
    /// call, also when the value did not change.
    void setFollowsSunset(bool follows);
    void setUsesLocation(bool uses);
    void setTimes(const SunSchedule::Times &times);

    /// Called after every assignment of a schedule option; empty at creation.
    std::function<void()> onScheduleChange;

Q_SIGNALS:
    /// The states or a schedule option changed in memory.
    void changed();

private:
    void writeStates();
    void scheduleChanged();

    Preferences &m_defaults;
    States m_states;
    bool m_followsSunset = false;
    bool m_usesLocation = false;
    SunSchedule::Times m_times;
};

} // namespace brivel
