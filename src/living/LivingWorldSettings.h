// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace brivel {

class Preferences;

/// The user's choices about living worlds, read from the defaults when created. Each setter
/// writes its key and emits `changed` only when the value changed.
class LivingWorldSettings final : public QObject
{
    Q_OBJECT
public:
    explicit LivingWorldSettings(Preferences &defaults, QObject *parent = nullptr);

    /// Loops keep playing on battery power ("livingWorlds.playOnBattery", off when absent).
    bool playsOnBattery() const { return m_playsOnBattery; }
    /// Ask about the cost before bringing a world to life (stored inverted, as
    /// "livingWorlds.skipCostQuestion"; on when absent).
    bool asksBeforeSpending() const { return m_asksBeforeSpending; }
    /// Every living world shows its still ("livingWorlds.pauseAll", off when absent).
    bool pausesAll() const { return m_pausesAll; }

    void setPlaysOnBattery(bool plays);
    void setAsksBeforeSpending(bool asks);
    void setPausesAll(bool pauses);

    Preferences &defaults() const { return *m_defaults; }

Q_SIGNALS:
    void changed();

private:
    void store(bool &field, bool value, const QString &key, bool storedValue);

    Preferences *m_defaults;
    bool m_playsOnBattery;
    bool m_asksBeforeSpending;
    bool m_pausesAll;
};

} // namespace brivel
