// SPDX-License-Identifier: MIT
#include "desktop/widgets/CalendarFolderChoosing.h"
#include "desktop/widgets/IcsCalendarAccess.h"
#include "desktop/widgets/IcsFolderCalendarSource.h"
#include "foundation/Preferences.h"

#include "support/Await.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class ScriptedFolderChooser final : public CalendarFolderChoosing
{
public:
    std::optional<QString> chooseFolder(const QString &title) override
    {
        titles.append(title);
        return answer;
    }
    std::optional<QString> answer;
    QStringList titles;
};

QByteArray icsStamp(const QDateTime &moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

QByteArray vevent(const QByteArray &uid, const QByteArray &summary, const QDateTime &start,
                  const QDateTime &end, const QByteArray &extra = {})
{
    QByteArray text = "BEGIN:VEVENT\r\n";
    if (!uid.isEmpty())
        text += "UID:" + uid + "\r\n";
    text += "SUMMARY:" + summary + "\r\nDTSTART:" + icsStamp(start) + "\r\nDTEND:" + icsStamp(end)
            + "\r\n" + extra + "END:VEVENT\r\n";
    return text;
}

QByteArray vcalendar(const QByteArray &events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + events
           + "END:VCALENDAR\r\n";
}

class CalendarAccessTest : public ::testing::Test
{
protected:
    CalendarAccessTest() { m_defaults.set(IcsFolderCalendarSource::folderKey, m_folder.path()); }
    QDateTime at(int minutes) const { return m_clock.now().addSecs(minutes * 60); }
    void writeCalendar(const QString &name, const QByteArray &events)
    {
        test::writeFile(m_folder.filePath(name), vcalendar(events));
    }

    // The calendar is read off the GUI thread: the list follows once the read is over.
    const QList<CalendarEventSummary> &listed()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_access.isRefreshing(); }, 10000));
        return m_access.events();
    }

    QTemporaryDir m_folder;
    QTemporaryDir m_settings;
    Preferences m_defaults{m_settings.filePath("defaults.json")};
    ScriptedFolderChooser m_chooser;
    IcsFolderCalendarSource m_source{m_defaults, m_chooser};
    test::FakeClock m_clock;
    IcsCalendarAccess m_access{m_source, m_clock};
    test::LogCapture m_log;
};

TEST_F(CalendarAccessTest, KeepsTheEightEarliestAndWakesAtTheEarliestEnd)
{
    QByteArray events;
    for (int i = 11; i >= 0; --i) // written latest first: the order must come from the sort
        events += vevent("e" + QByteArray::number(i), "Event", at(60 * (i + 1)),
                         at(60 * (i + 1) + 30));
    events += vevent("past", "Over", at(-60), at(-5));
    events += vevent("late", "Next week", at(8 * 24 * 60), at(8 * 24 * 60 + 30));
    writeCalendar("a.ics", events);
    writeCalendar("b.ics", vevent("meeting", "Meeting", at(-10), at(20)));

    m_access.startObserving();
    const QList<CalendarEventSummary> listed = this->listed();
    ASSERT_EQ(listed.size(), 8);
    EXPECT_EQ(listed.first().id, "meeting");
    EXPECT_EQ(listed.first().start, at(-10));
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(listed.at(i).id, "e" + QString::number(i - 1));
    EXPECT_EQ(m_access.nextWakeUp(), at(20));
}

TEST_F(CalendarAccessTest, RecurrenceAllDayAndMissingUid)
{
    QByteArray events = vevent("weekly", "Standup", at(-7 * 24 * 60 + 60), at(-7 * 24 * 60 + 90),
                               "RRULE:FREQ=WEEKLY\r\n");
    events += vevent({}, "No id", at(120), at(150));
    events += "BEGIN:VEVENT\r\nUID:holiday\r\nSUMMARY:Holiday\r\nDTSTART;VALUE=DATE:"
              + m_clock.now().toLocalTime().date().addDays(2).toString("yyyyMMdd").toLatin1()
              + "\r\nDTEND;VALUE=DATE:"
              + m_clock.now().toLocalTime().date().addDays(3).toString("yyyyMMdd").toLatin1()
              + "\r\nEND:VEVENT\r\n";
    writeCalendar("c.ics", events);
    m_access.startObserving();
    const QList<CalendarEventSummary> listed = this->listed();
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.at(0).id, "weekly");
    EXPECT_EQ(listed.at(0).start, at(60));
    EXPECT_FALSE(QUuid::fromString(listed.at(1).id).isNull());
    EXPECT_EQ(listed.at(2).id, "holiday");
    EXPECT_TRUE(listed.at(2).isAllDay);
    EXPECT_EQ(listed.at(2).start,
              QDateTime(m_clock.now().toLocalTime().date().addDays(2), QTime(0, 0), Qt::LocalTime));
}

TEST_F(CalendarAccessTest, NoEventsNoWakeUp)
{
    m_access.startObserving();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(m_access.nextWakeUp().has_value());
}

TEST_F(CalendarAccessTest, AnEndBeforeItsStartStillWakesTheList)
{
    writeCalendar("a.ics", vevent("broken", "Broken export", at(60), at(-30)));
    m_access.startObserving();
    ASSERT_EQ(listed().size(), 1);
    EXPECT_EQ(m_access.events().first().end, at(60));
    EXPECT_EQ(m_access.nextWakeUp(), at(60));
}

TEST_F(CalendarAccessTest, ObservingTwiceWatchesOnceAndRefreshesTwice)
{
    writeCalendar("a.ics", vevent("one", "One", at(60), at(90)));
    QSignalSpy changed(&m_access, &CalendarAccessing::eventsChanged);
    m_access.startObserving();
    listed();
    writeCalendar("a.ics", vevent("two", "Two", at(60), at(90)));
    m_access.startObserving();
    EXPECT_EQ(listed().first().id, "two");
    EXPECT_EQ(changed.count(), 2);

    // An edit reaches the list through the folder's watch, without a call.
    writeCalendar("a.ics", vevent("three", "Three", at(60), at(90)));
    EXPECT_TRUE(changed.wait(2000));
    EXPECT_EQ(m_access.events().first().id, "three");
    QTest::qWait(600);             // room for a second watch's refresh, which must not come
    EXPECT_EQ(changed.count(), 3); // one watch: one refresh per edit
}

TEST_F(CalendarAccessTest, RequestingAccessChoosesAFolder)
{
    m_defaults.remove(IcsFolderCalendarSource::folderKey);
    EXPECT_FALSE(m_access.hasFullAccess());
    m_chooser.answer.reset();
    EXPECT_FALSE(test::await(m_access.requestAccess()));
    EXPECT_TRUE(m_log.contains("Calendar access declined"));
    EXPECT_EQ(m_chooser.titles, QStringList{"Calendar"});

    m_chooser.answer = m_folder.filePath("missing");
    EXPECT_FALSE(test::await(m_access.requestAccess()));

    writeCalendar("a.ics", vevent("one", "One", at(60), at(90)));
    m_chooser.answer = m_folder.path();
    EXPECT_TRUE(test::await(m_access.requestAccess()));
    EXPECT_TRUE(m_log.contains("Calendar access granted"));
    EXPECT_EQ(m_defaults.string(IcsFolderCalendarSource::folderKey), m_folder.path());
    EXPECT_EQ(listed().size(), 1);
}

} // namespace
} // namespace brivel
