// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/SunSchedule.h"

#include <QObject>

#include <functional>
#include <optional>

namespace brivel {

class LocationSource;
class Preferences;

/// This computer's place for the Dock lights' sunset, kept coarse (to two decimals, about a
/// kilometre): one position at a time, at creation and whenever the lights ask, never a running
/// stream. The location service is asked only while "dockLights.usesLocation" is on, so nothing
/// reaches it before the user opts in; an answer without a fix keeps the place known before.
/// `defaults` must outlive it. Main thread.
class ComputerLocation final : public QObject
{
    Q_OBJECT
public:
    /// Makes the location service's source as a child of the given parent; null when the system
    /// has none.
    using SourceFactory = std::function<LocationSource *(QObject *parent)>;

    /// `makeSource` is called once, when the service is first needed; empty: the system's
    /// (Qt Positioning). Asks for a position at once when authorised.
    explicit ComputerLocation(Preferences &defaults, SourceFactory makeSource = {},
                              QObject *parent = nullptr);
    ~ComputerLocation() override;

    /// The last place known; none until the first fix.
    const std::optional<SunSchedule::Location> &current() const { return m_current; }
    /// True while "dockLights.usesLocation" is on and the system has a location service (made
    /// on first ask).
    bool isAuthorized();
    /// Asks for one position when authorised; nothing otherwise (there is no one to ask for
    /// permission: turning the setting on is the user's consent).
    void requestLocation();

    /// `value` in degrees rounded to two decimals: the reduced accuracy every fix is kept at.
    static double reduced(double value);

Q_SIGNALS:
    /// `current` now holds another place.
    void currentChanged();

private:
    LocationSource *source();
    void onPositionArrived(double latitude, double longitude);

    Preferences &m_defaults;
    SourceFactory m_makeSource;
    bool m_sourceMade = false;
    LocationSource *m_source = nullptr;
    std::optional<SunSchedule::Location> m_current;
};

} // namespace brivel
