// SPDX-License-Identifier: MIT
#include "platform/calendar/IcsEvents.h"

#include "platform/files/RegularFile.h"

#include <QDir>

#include <libical/ical.h>

namespace brivel {

namespace {

// Calendar files of a few thousand events stay far below this; a larger "file" is not one.
constexpr qint64 kMaxIcsFileBytes = 32LL * 1024 * 1024;

struct OccurrenceCollector
{
    QList<IcsEvent> *events = nullptr;
    QString uid;
    QString title;
    bool isAllDay = false;
    qint64 fromSecs = 0;
    qint64 toSecs = 0;
};

QDateTime localMidnightOf(time_t utcSeconds)
{
    // A DATE value reaches us as that day's midnight in UTC; the event belongs to the local day.
    const QDate day = QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC).date();
    return QDateTime(day, QTime(0, 0), Qt::LocalTime);
}

void collectOccurrence(icalcomponent *, struct icaltime_span *span, void *data)
{
    auto *collector = static_cast<OccurrenceCollector *>(data);
    IcsEvent event;
    event.uid = collector->uid;
    event.title = collector->title;
    event.isAllDay = collector->isAllDay;
    if (event.isAllDay) {
        event.start = localMidnightOf(span->start);
        event.end = localMidnightOf(span->end);
    } else {
        event.start = QDateTime::fromSecsSinceEpoch(span->start, Qt::UTC);
        event.end = QDateTime::fromSecsSinceEpoch(span->end, Qt::UTC);
    }
    // The expansion hands out occurrences that touch the window's edges; keep true overlaps.
    const qint64 start = event.start.toSecsSinceEpoch();
    const qint64 end = std::max(event.end.toSecsSinceEpoch(), start);
    const bool overlaps = end == start ? start >= collector->fromSecs && start < collector->toSecs
                                       : start < collector->toSecs && end > collector->fromSecs;
    if (overlaps)
        collector->events->append(event);
}

void readIcsFile(const QByteArray &bytes, const QDateTime &from, const QDateTime &to,
                 QList<IcsEvent> *events)
{
    icalcomponent *root = icalparser_parse_string(bytes.constData());
    if (!root)
        return;
    // Expand from a day early: an all-day event's DATE counts from UTC midnight, which can lie
    // before the window's start in zones ahead of UTC while the local day overlaps it.
    const icaltimetype windowStart = icaltime_from_timet_with_zone(
        static_cast<time_t>(from.toSecsSinceEpoch() - 86400), 0, icaltimezone_get_utc_timezone());
    const icaltimetype windowEnd = icaltime_from_timet_with_zone(
        static_cast<time_t>(to.toSecsSinceEpoch() + 86400), 0, icaltimezone_get_utc_timezone());
    const auto visit = [&](icalcomponent *event) {
        OccurrenceCollector collector;
        collector.events = events;
        if (const char *uid = icalcomponent_get_uid(event))
            collector.uid = QString::fromUtf8(uid);
        if (const char *summary = icalcomponent_get_summary(event))
            collector.title = QString::fromUtf8(summary);
        collector.isAllDay = icalcomponent_get_dtstart(event).is_date;
        collector.fromSecs = from.toSecsSinceEpoch();
        collector.toSecs = to.toSecsSinceEpoch();
        icalcomponent_foreach_recurrence(event, windowStart, windowEnd, &collectOccurrence,
                                         &collector);
    };
    if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) {
        visit(root);
    } else {
        for (icalcomponent *event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
             event; event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
            visit(event);
        }
    }
    icalcomponent_free(root);
}

} // namespace

QList<IcsEvent> readIcsEvents(const QString &folder, const QDateTime &from, const QDateTime &to)
{
    QList<IcsEvent> events;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral("*.ics")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : names) {
        // A FIFO named like a calendar must not hang the desktop.
        const RegularFileRead file = readRegularFile(dir.filePath(name), kMaxIcsFileBytes);
        if (file.isRead())
            readIcsFile(file.bytes, from, to, &events);
    }
    return events;
}

} // namespace brivel
