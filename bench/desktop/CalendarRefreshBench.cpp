// SPDX-License-Identifier: MIT
#include "desktop/widgets/CalendarFolderChoosing.h"
#include "desktop/widgets/IcsCalendarAccess.h"
#include "desktop/widgets/IcsFolderCalendarSource.h"
#include "foundation/Clock.h"
#include "foundation/Preferences.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class NoCalendarFolderChooser final : public brivel::CalendarFolderChoosing
{
public:
    std::optional<QString> chooseFolder(const QString &) override { return std::nullopt; }
};

QByteArray benchIcsStamp(const QDateTime &moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

// 1 000 events in 5 files, every fourth one recurring (daily or weekly), spread over the weeks
// around now.
void writeBenchCalendars(const QString &folder, const QDateTime &now)
{
    for (int file = 0; file < 5; ++file) {
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
        for (int i = 0; i < 200; ++i) {
            const int n = file * 200 + i;
            const QDateTime start = now.addSecs((n % 400 - 100) * 3600 + n * 17);
            text += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(n) + "\r\nSUMMARY:Event "
                    + QByteArray::number(n) + "\r\nDTSTART:" + benchIcsStamp(start)
                    + "\r\nDTEND:" + benchIcsStamp(start.addSecs(1800)) + "\r\n";
            if (n % 4 == 0)
                text += n % 8 == 0 ? "RRULE:FREQ=DAILY;COUNT=30\r\n" : "RRULE:FREQ=WEEKLY\r\n";
            text += "END:VEVENT\r\n";
        }
        text += "END:VCALENDAR\r\n";
        QFile out(QStringLiteral("%1/calendar-%2.ics").arg(folder).arg(file));
        if (out.open(QIODevice::WriteOnly))
            out.write(text);
    }
}

// Rules from 2000 that repeat every second and every minute (a hundred million times).
void writeRunawayCalendar(const QString &folder, const QDateTime &)
{
    QFile out(folder + QStringLiteral("/runaway.ics"));
    if (out.open(QIODevice::WriteOnly)) {
        out.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n"
                  "BEGIN:VEVENT\r\nUID:seconds\r\nSUMMARY:Tick\r\nDTSTART:20000101T000000Z\r\n"
                  "DTEND:20000101T000001Z\r\nRRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:minutes\r\nSUMMARY:Tock\r\nDTSTART:20000101T000000Z\r\n"
                  "DTEND:20000101T000030Z\r\nRRULE:FREQ=MINUTELY;COUNT=100000000\r\nEND:VEVENT\r\n"
                  "END:VCALENDAR\r\n");
    }
}

void BM_CalendarRefresh(benchmark::State &state, void (*write)(const QString &, const QDateTime &))
{
    QTemporaryDir folder;
    QTemporaryDir settings;
    brivel::SystemClock clock;
    write(folder.path(), clock.now());
    brivel::Preferences defaults(settings.filePath(QStringLiteral("defaults.json")));
    defaults.set(brivel::IcsFolderCalendarSource::folderKey, folder.path());
    NoCalendarFolderChooser chooser;
    brivel::IcsFolderCalendarSource source(defaults, chooser);
    brivel::IcsCalendarAccess access(source, clock);
    for (auto _ : state) {
        access.refresh();
        while (access.isRefreshing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(access.events());
    }
}
BENCHMARK_CAPTURE(BM_CalendarRefresh, thousand_events, &writeBenchCalendars)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalendarRefresh, runaway_rules, &writeRunawayCalendar)
    ->Unit(benchmark::kMillisecond);

} // namespace
