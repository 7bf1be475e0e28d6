// SPDX-License-Identifier: MIT
#include "dock/shelf/SunSchedule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <vector>

namespace brivel {
namespace {

QDateTime sunUtc(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

void expectNear(const QDateTime &actual, const QDateTime &expected)
{
    EXPECT_LE(std::abs(actual.secsTo(expected)), 60) << actual.toString(Qt::ISODate).toStdString();
}

TEST(SunScheduleTest, SunTimesFollowTheSunriseEquation)
{
    const auto paris = SunSchedule::sunTimes(sunUtc(2024, 6, 21, 12, 0), {48.85, 2.35});
    ASSERT_TRUE(paris.has_value());
    expectNear(paris->first, sunUtc(2024, 6, 21, 3, 48));
    expectNear(paris->second, sunUtc(2024, 6, 21, 19, 59));

    const auto sanFrancisco = SunSchedule::sunTimes(sunUtc(2024, 6, 21, 12, 0), {37.77, -122.42});
    ASSERT_TRUE(sanFrancisco.has_value());
    expectNear(sanFrancisco->first, sunUtc(2024, 6, 21, 12, 49));
    expectNear(sanFrancisco->second, sunUtc(2024, 6, 22, 3, 36));

    EXPECT_FALSE(SunSchedule::sunTimes(sunUtc(2024, 6, 21, 12, 0), {80, 0}).has_value());
}

TEST(SunScheduleTest, FixedTimesDecideWithoutSunTimes)
{
    const QTimeZone utc = QTimeZone::utc();
    const SunSchedule::Times evening{1140, 420};
    const std::optional<SunSchedule::Location> none;
    for (const auto &[hour, minute, on] :
         std::vector<std::tuple<int, int, bool>>{{23, 59, true},
                                                 {0, 0, true},
                                                 {6, 59, true},
                                                 {19, 0, true},
                                                 {7, 0, false},
                                                 {18, 59, false}}) {
        SCOPED_TRACE(hour * 60 + minute);
        EXPECT_EQ(
            SunSchedule::lightsShouldBeOn(sunUtc(2024, 6, 21, hour, minute), none, evening, utc),
            on);
    }
    const SunSchedule::Times day{480, 1200};
    EXPECT_TRUE(SunSchedule::lightsShouldBeOn(sunUtc(2024, 6, 21, 19, 59), none, day, utc));
    EXPECT_FALSE(SunSchedule::lightsShouldBeOn(sunUtc(2024, 6, 21, 20, 0), none, day, utc));
    EXPECT_FALSE(SunSchedule::lightsShouldBeOn(sunUtc(2024, 6, 21, 7, 59), none, day, utc));
    EXPECT_FALSE(SunSchedule::lightsShouldBeOn(sunUtc(2024, 6, 21, 3, 0), none, {600, 600}, utc));
    // At the pole in June there are no sun times: the clock decides.
    EXPECT_TRUE(SunSchedule::lightsShouldBeOn(sunUtc(2024, 6, 21, 23, 0),
                                              SunSchedule::Location{80, 0}, evening, utc));
    // The clock is read in the zone given.
    const QTimeZone plusTwo(2 * 3600);
    EXPECT_TRUE(SunSchedule::lightsShouldBeOn(sunUtc(2024, 6, 21, 17, 0), none, evening, plusTwo));
}

TEST(SunScheduleTest, SunTimesDecideWhenThePlaceHasThem)
{
    const QTimeZone utc = QTimeZone::utc();
    const SunSchedule::Location paris{48.85, 2.35};
    EXPECT_FALSE(
        SunSchedule::lightsShouldBeOn(sunUtc(2024, 6, 21, 19, 30), paris, {1140, 420}, utc));
    EXPECT_TRUE(
        SunSchedule::lightsShouldBeOn(sunUtc(2024, 6, 21, 20, 30), paris, {1140, 420}, utc));
}

TEST(SunScheduleTest, NextChangeStepsWholeMinutesUpToADay)
{
    const QTimeZone utc = QTimeZone::utc();
    EXPECT_EQ(
        SunSchedule::nextChange(sunUtc(2024, 6, 21, 18, 59, 30), std::nullopt, {1140, 420}, utc),
        sunUtc(2024, 6, 21, 19, 0, 30));
    const QDateTime start = sunUtc(2024, 6, 21, 10, 0);
    EXPECT_EQ(SunSchedule::nextChange(start, std::nullopt, {600, 600}, utc), start.addSecs(86400));
}

} // namespace
} // namespace brivel
