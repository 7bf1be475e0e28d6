// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace brivel {

/// One occurrence of an event in an iCalendar file.
struct IcsEvent
{
    QString uid;   // empty when the event has no UID
    QString title; // SUMMARY, empty when absent
    QDateTime start;
    QDateTime end;
    bool isAllDay = false; // DTSTART is a DATE value: start and end are local midnights

    friend bool operator==(const IcsEvent &, const IcsEvent &) = default;
};

/// Every occurrence overlapping [from, to) of the events in the ".ics" files directly in
/// `folder` (not in subfolders), recurrences expanded, in file-name order and then file order.
/// Files that cannot be read or parsed are skipped. Any thread.
QList<IcsEvent> readIcsEvents(const QString &folder, const QDateTime &from, const QDateTime &to);

} // namespace brivel
