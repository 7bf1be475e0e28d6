// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QTimeZone>

#include <optional>
#include <utility>

namespace brivel {

/// When the Dock's lights should be on: by the sun at a place, or by fixed local times when no
/// place is known or the sun neither rises nor sets there that day. Pure functions; any thread.
namespace SunSchedule {

/// Fixed on and off times, minutes after local midnight.
struct Times
{
    int lightsOn = 1140; // 19:00
    int lightsOff = 420; // 07:00

    friend bool operator==(const Times &, const Times &) = default;

    /// {"lightsOn": int, "lightsOff": int}.
    QJsonObject toJson() const;
    /// Both integer members required (others ignored); none otherwise.
    static std::optional<Times> fromJson(const QJsonObject &json);
};

/// Degrees, north and east positive.
struct Location
{
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const Location &, const Location &) = default;
};

/// Sunrise and sunset (UTC) of the solar day nearest `date` at `location`; none in polar day or
/// night. Near midnight UTC the day number may already be the next day's, as the solar day
/// starts at the place's mean noon.
std::optional<std::pair<QDateTime, QDateTime>> sunTimes(const QDateTime &date,
                                                        const Location &location);

/// True when lights should be on at `date`: by the sun when `location` gives sun times (on
/// after sunset or before sunrise), else by `times` read in `zone` (a window crossing midnight
/// when lightsOff < lightsOn; never on when both are equal).
bool lightsShouldBeOn(const QDateTime &date, const std::optional<Location> &location,
                      const Times &times, const QTimeZone &zone = QTimeZone::systemTimeZone());

/// The first whole minute after `date` at which `lightsShouldBeOn` flips; `date` plus 24 hours
/// when it does not flip within a day.
QDateTime nextChange(const QDateTime &date, const std::optional<Location> &location,
                     const Times &times, const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace SunSchedule

} // namespace brivel
