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

/// How much one read may do: a calendar is outside input, and a rule such as an event every
/// second from 2000 must neither stall the reader nor fill memory. A rule's expansion starts at
/// the window where it can; the steps count every occurrence walked, kept or not.
struct IcsReadLimits
{
    static constexpr qint64 stepsPerEvent = 100'000;
    static constexpr qint64 stepsPerRead = 1'000'000;
    static constexpr qsizetype occurrencesPerEvent = 1'000;
    static constexpr qsizetype occurrencesPerRead = 10'000;
};

/// Every occurrence overlapping [from, to) of the events in the ".ics" files directly in
/// `folder` (not in subfolders), recurrences expanded, in file-name order and then file order;
/// within the limits above (a series past its limit keeps its earliest occurrences). A moved
/// occurrence (RECURRENCE-ID) replaces the one it names, and cancelled events and occurrences
/// (STATUS:CANCELLED) are left out. A time without "Z" or TZID is local time; an end before the
/// start is taken as the start. Files that cannot be read or parsed are skipped. Any thread;
/// it reads files and may take a while, so not on the GUI thread.
QList<IcsEvent> readIcsEvents(const QString &folder, const QDateTime &from, const QDateTime &to);

} // namespace brivel
