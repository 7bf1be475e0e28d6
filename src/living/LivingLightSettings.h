// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingLightMode.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace brivel {

class Preferences;

/// The user's living-light choices, read from the defaults when created: "livingLight.mode"
/// ("off" is off, anything else automatic), "livingLight.intensity" ("lively" is lively,
/// anything else subtle) and "livingLight.worldsOff" (the recipe ids whose lights are off; any
/// other type than a list of texts reads as none). Every setter writes its key, even when the
/// value is unchanged, and then runs `onChange`; the signals fire only on a change. `defaults`
/// must outlive the settings. Main thread.
class LivingLightSettings final : public QObject
{
    Q_OBJECT
public:
    explicit LivingLightSettings(Preferences &defaults, QObject *parent = nullptr);

    LivingLightMode mode() const { return m_mode; }
    LivingLightIntensity intensity() const { return m_intensity; }
    /// Sorted ascending, no duplicates.
    const QStringList &worldsOff() const { return m_worldsOff; }
    bool isWorldOff(const QString &recipeID) const { return m_worldsOff.contains(recipeID); }

    void setMode(LivingLightMode mode);
    void setIntensity(LivingLightIntensity intensity);
    /// `isOn` true takes `recipeID` out of the worlds with lights off, false puts it in.
    void setWorldOff(bool isOn, const QString &recipeID);

    /// Run after every setter; empty by default. The director points it at its loop.
    std::function<void()> onChange;

    Preferences &defaults() const { return *m_defaults; }

Q_SIGNALS:
    void modeChanged(brivel::LivingLightMode mode);
    void intensityChanged(brivel::LivingLightIntensity intensity);
    void worldsOffChanged(const QStringList &worldsOff);

private:
    void runOnChange();

    Preferences *m_defaults;
    LivingLightMode m_mode;
    LivingLightIntensity m_intensity;
    QStringList m_worldsOff;
};

} // namespace brivel
