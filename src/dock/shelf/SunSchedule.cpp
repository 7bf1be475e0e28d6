// SPDX-License-Identifier: MIT
#include "dock/shelf/SunSchedule.h"

#include <QJsonValue>

#include <cmath>
#include <numbers>

namespace brivel::SunSchedule {

namespace {

double sunDegreesToRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

QDateTime sunJulianToDate(double julian)
{
    const double seconds = (julian - 2440587.5) * 86400.0;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(seconds * 1000.0)),
                                          Qt::UTC);
}

} // namespace

QJsonObject Times::toJson() const
{
    return QJsonObject{{QStringLiteral("lightsOn"), lightsOn},
                       {QStringLiteral("lightsOff"), lightsOff}};
}

std::optional<Times> Times::fromJson(const QJsonObject &json)
{
    const QJsonValue on = json.value(QStringLiteral("lightsOn"));
    const QJsonValue off = json.value(QStringLiteral("lightsOff"));
    // A JSON number is an integer member only when it has no fraction and fits an int.
    const auto integral = [](const QJsonValue &value) -> std::optional<int> {
        if (!value.isDouble())
            return std::nullopt;
        const double number = value.toDouble();
        if (std::trunc(number) != number || std::abs(number) > 2147483647.0)
            return std::nullopt;
        return static_cast<int>(number);
    };
    const std::optional<int> onMinutes = integral(on);
    const std::optional<int> offMinutes = integral(off);
    if (!onMinutes || !offMinutes)
        return std::nullopt;
    return Times{*onMinutes, *offMinutes};
}

std::optional<std::pair<QDateTime, QDateTime>> sunTimes(const QDateTime &date,
                                                        const Location &location)
{
    // The usual sunrise equation; constants as in the astronomical almanac's low-precision form.
    const double julian = static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0 / 86400.0
                          + 2440587.5;
    const double dayNumber = std::round((julian - 2451545.0 - 0.0009) + location.longitude / 360.0);
    const double meanNoon = (2451545.0009 - location.longitude / 360.0) + dayNumber;
    const double anomaly = std::fmod((meanNoon - 2451545.0) * 0.98560028 + 357.5291, 360.0);
    const double m = sunDegreesToRadians(anomaly);
    const double centre = 1.9148 * std::sin(m) + 0.02 * std::sin(2 * m) + 0.0003 * std::sin(3 * m);
    const double eclipticLongitude = std::fmod(anomaly + centre + 102.9372 + 180.0, 360.0);
    const double l = sunDegreesToRadians(eclipticLongitude);
    const double declination = std::asin(std::sin(l) * 0.39778850739794974);
    const double phi = sunDegreesToRadians(location.latitude);
    const double cosine = (-0.01453808050249674 - std::sin(phi) * std::sin(declination))
                          / (std::cos(phi) * std::cos(declination));
    if (!(std::abs(cosine) <= 1.0))
        return std::nullopt;
    const double transit = meanNoon + 0.0053 * std::sin(m) - 0.0069 * std::sin(2 * l);
    const double halfDay = std::acos(cosine) * 180.0 / std::numbers::pi / 360.0;
    return std::pair{sunJulianToDate(transit - halfDay), sunJulianToDate(transit + halfDay)};
}

bool lightsShouldBeOn(const QDateTime &date, const std::optional<Location> &location,
                      const Times &times, const QTimeZone &zone)
{
    if (location) {
        if (const auto sun = sunTimes(date, *location))
            return date >= sun->second || date < sun->first;
    }
    const QTime local = date.toTimeZone(zone).time();
    const int minute = local.isValid() ? local.hour() * 60 + local.minute() : 0;
    if (times.lightsOff < times.lightsOn)
        return minute >= times.lightsOn || minute < times.lightsOff;
    return times.lightsOn <= minute && minute < times.lightsOff;
}

QDateTime nextChange(const QDateTime &date, const std::optional<Location> &location,
                     const Times &times, const QTimeZone &zone)
{
    const bool now = lightsShouldBeOn(date, location, times, zone);
    QDateTime candidate = date;
    for (int step = 0; step < 1440; ++step) {
        candidate = candidate.addSecs(60);
        if (lightsShouldBeOn(candidate, location, times, zone) != now)
            return candidate;
    }
    return candidate;
}

} // namespace brivel::SunSchedule
