// SPDX-License-Identifier: MIT
#include "desktop/widgets/CalendarFolderChoosing.h"
#include "desktop/widgets/EventKitCalendarAccess.h"
#include "desktop/widgets/IcsFolderCalendarSource.h"
#include "foundation/Clock.h"
#include "foundation/UserDefaults.h"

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
                + QByteArray::number(n) + "\r\nDTSTART:" + benchIcsStamp(start) + "\r\nDTEND:"
                + benchIcsStamp(start.addSecs(1800)) + "\r\n";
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

void BM_CalendarRefresh(benchmark::State &state)
{
    QTemporaryDir folder;
    QTemporaryDir settings;
    brivel::SystemClock clock;
    writeBenchCalendars(folder.path(), clock.now());
    brivel::UserDefaults defaults(settings.filePath(QStringLiteral("defaults.json")));
    defaults.set(brivel::IcsFolderCalendarSource::folderKey, folder.path());
    NoCalendarFolderChooser chooser;
    brivel::IcsFolderCalendarSource source(defaults, chooser);
    brivel::EventKitCalendarAccess access(source, clock);
    for (auto _ : state) {
        access.refresh();
        benchmark::DoNotOptimize(access.events());
    }
}
BENCHMARK(BM_CalendarRefresh)->Unit(benchmark::kMillisecond);

} // namespace
