// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QString>

namespace brivel {

/// One upcoming event as the calendar widget shows it. `id` is the event's UID, or a fresh UUID
/// text when it has none; `end` of an all-day event is the local midnight after its last day.
struct CalendarEventSummary
{
    QString id;
    QString title;
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;

    friend bool operator==(const CalendarEventSummary &, const CalendarEventSummary &) = default;
};

} // namespace brivel
