// SPDX-License-Identifier: MIT
#include "platform/calendar/IcsEvents.h"

#include "support/TestFiles.h"
#include "support/TimeZoneScope.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace brivel {
namespace {

QDateTime icsUtc(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC);
}

// "title start end" in UTC, sorted by start, so a failure shows what was read.
std::vector<std::string> icsDescribed(QList<IcsEvent> events)
{
    std::stable_sort(events.begin(), events.end(),
                     [](const IcsEvent &a, const IcsEvent &b) { return a.start < b.start; });
    std::vector<std::string> lines;
    for (const IcsEvent &event : std::as_const(events)) {
        lines.push_back(QStringLiteral("%1 %2 %3")
                            .arg(event.title, event.start.toUTC().toString(Qt::ISODate),
                                 event.end.toUTC().toString(Qt::ISODate))
                            .toStdString());
    }
    return lines;
}

struct IcsCase
{
    const char *name;
    QByteArray events;
    std::vector<std::string> want;
};

void PrintTo(const IcsCase &c, std::ostream *out)
{
    *out << c.name;
}

class IcsEventsTest : public ::testing::TestWithParam<IcsCase>
{
protected:
    QList<IcsEvent> read(const QByteArray &events, const QDateTime &from, const QDateTime &to)
    {
        test::writeFile(m_folder.filePath(QStringLiteral("calendar.ics")),
                        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + events
                            + "END:VCALENDAR\r\n");
        return readIcsEvents(m_folder.path(), from, to);
    }

    // Floating times must read as local time, so the tests run in a zone that is not UTC.
    test::TimeZoneScope m_zone{"America/New_York"};
    QTemporaryDir m_folder;
};

// Two weeks from Monday 14 December 2026.
TEST_P(IcsEventsTest, ReadsTheWindow)
{
    EXPECT_EQ(icsDescribed(read(GetParam().events, icsUtc(12, 14, 0), icsUtc(12, 28, 0))),
              GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Calendars, IcsEventsTest,
    ::testing::Values(
        IcsCase{"weekly_meeting_moved_and_cancelled",
                "BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Standup\r\nDTSTART:20261102T150000Z\r\n"
                "DTEND:20261102T160000Z\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Standup moved\r\n"
                "RECURRENCE-ID:20261214T150000Z\r\nDTSTART:20261215T170000Z\r\n"
                "DTEND:20261215T180000Z\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Standup\r\nSTATUS:CANCELLED\r\n"
                "RECURRENCE-ID:20261221T150000Z\r\nDTSTART:20261221T150000Z\r\n"
                "DTEND:20261221T160000Z\r\nEND:VEVENT\r\n",
                {"Standup moved 2026-12-15T17:00:00Z 2026-12-15T18:00:00Z"}},
        IcsCase{"by_day_rule_since_2000_moved_and_cancelled",
                "BEGIN:VEVENT\r\nUID:gym\r\nSUMMARY:Gym\r\nDTSTART:20000103T070000Z\r\n"
                "DTEND:20000103T080000Z\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TH\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:gym\r\nSUMMARY:Gym later\r\nRECURRENCE-ID:20261214T070000Z\r\n"
                "DTSTART:20261214T190000Z\r\nDTEND:20261214T200000Z\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:gym\r\nSTATUS:CANCELLED\r\nRECURRENCE-ID:20261217T070000Z\r\n"
                "DTSTART:20261217T070000Z\r\nEND:VEVENT\r\n",
                {"Gym later 2026-12-14T19:00:00Z 2026-12-14T20:00:00Z",
                 "Gym 2026-12-21T07:00:00Z 2026-12-21T08:00:00Z",
                 "Gym 2026-12-24T07:00:00Z 2026-12-24T08:00:00Z"}},
        IcsCase{"cancelled_event",
                "BEGIN:VEVENT\r\nUID:party\r\nSUMMARY:Party\r\nSTATUS:CANCELLED\r\n"
                "DTSTART:20261218T200000Z\r\nDTEND:20261218T230000Z\r\nEND:VEVENT\r\n",
                {}},
        IcsCase{"floating_time_is_local",
                "BEGIN:VEVENT\r\nUID:f\r\nSUMMARY:Floating\r\nDTSTART:20261216T090000\r\n"
                "DTEND:20261216T100000\r\nEND:VEVENT\r\n",
                {"Floating 2026-12-16T14:00:00Z 2026-12-16T15:00:00Z"}},
        IcsCase{"named_zone",
                "BEGIN:VEVENT\r\nUID:z\r\nSUMMARY:Berlin\r\n"
                "DTSTART;TZID=Europe/Berlin:20261216T090000\r\n"
                "DTEND;TZID=Europe/Berlin:20261216T100000\r\nEND:VEVENT\r\n",
                {"Berlin 2026-12-16T08:00:00Z 2026-12-16T09:00:00Z"}},
        IcsCase{"end_before_start_ends_at_the_start",
                "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Broken\r\nDTSTART:20261216T100000Z\r\n"
                "DTEND:20261216T090000Z\r\nEND:VEVENT\r\n",
                {"Broken 2026-12-16T10:00:00Z 2026-12-16T10:00:00Z"}},
        IcsCase{"count_and_excluded_date",
                "BEGIN:VEVENT\r\nUID:d\r\nSUMMARY:Daily\r\nDTSTART:20261210T120000Z\r\n"
                "DTEND:20261210T123000Z\r\nRRULE:FREQ=DAILY;COUNT=8\r\n"
                "EXDATE:20261215T120000Z\r\nEND:VEVENT\r\n",
                {"Daily 2026-12-14T12:00:00Z 2026-12-14T12:30:00Z",
                 "Daily 2026-12-16T12:00:00Z 2026-12-16T12:30:00Z",
                 "Daily 2026-12-17T12:00:00Z 2026-12-17T12:30:00Z"}},
        IcsCase{"until_includes_its_moment",
                "BEGIN:VEVENT\r\nUID:u\r\nSUMMARY:Until\r\nDTSTART:20261201T100000Z\r\n"
                "DTEND:20261201T110000Z\r\nRRULE:FREQ=DAILY;INTERVAL=2;UNTIL=20261217T100000Z\r\n"
                "END:VEVENT\r\n",
                {"Until 2026-12-15T10:00:00Z 2026-12-15T11:00:00Z",
                 "Until 2026-12-17T10:00:00Z 2026-12-17T11:00:00Z"}},
        IcsCase{"all_day_weekly_with_an_excluded_day",
                "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Bins\r\nDTSTART;VALUE=DATE:20261201\r\n"
                "DTEND;VALUE=DATE:20261202\r\nRRULE:FREQ=WEEKLY\r\n"
                "EXDATE;VALUE=DATE:20261222\r\nEND:VEVENT\r\n",
                {"Bins 2026-12-15T05:00:00Z 2026-12-16T05:00:00Z"}},
        IcsCase{"floating_weekly_keeps_its_local_hour",
                "BEGIN:VEVENT\r\nUID:w\r\nSUMMARY:Choir\r\nDTSTART:20260701T190000\r\n"
                "DTEND:20260701T200000\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n",
                {"Choir 2026-12-17T00:00:00Z 2026-12-17T01:00:00Z",
                 "Choir 2026-12-24T00:00:00Z 2026-12-24T01:00:00Z"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Rules that repeat every second or minute from 2000: the read jumps to the window and keeps
// each series' earliest occurrences up to its limit.
TEST_F(IcsEventsTest, RunawayRulesGiveABoundedResultFromTheWindow)
{
    const QDateTime from = icsUtc(12, 14, 9, 30);
    const QList<IcsEvent> events = read(
        "BEGIN:VEVENT\r\nUID:m\r\nSUMMARY:Minutes\r\nDTSTART:20000101T000000Z\r\n"
        "DTEND:20000101T000030Z\r\nRRULE:FREQ=MINUTELY;COUNT=100000000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Seconds\r\nDTSTART:20000101T000000Z\r\n"
        "RRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:By second\r\nDTSTART:20000101T000000Z\r\n"
        "RRULE:FREQ=MINUTELY;BYSECOND=0,30;COUNT=100000000\r\nEND:VEVENT\r\n",
        from, from.addDays(7));

    QList<QDateTime> minutes;
    QList<QDateTime> seconds;
    for (const IcsEvent &event : events)
        (event.title == QStringLiteral("Minutes") ? minutes : seconds).append(event.start);
    ASSERT_EQ(minutes.size(), IcsReadLimits::occurrencesPerEvent);
    EXPECT_EQ(minutes.first(), from);
    EXPECT_EQ(minutes.last(), from.addSecs(60 * (IcsReadLimits::occurrencesPerEvent - 1)));
    // Counted from 2000, the rule with a BY part runs out of steps long before the window.
    ASSERT_EQ(seconds.size(), IcsReadLimits::occurrencesPerEvent);
    EXPECT_EQ(seconds.first(), from);
    EXPECT_EQ(seconds.last(), from.addSecs(IcsReadLimits::occurrencesPerEvent - 1));
}

} // namespace
} // namespace brivel
