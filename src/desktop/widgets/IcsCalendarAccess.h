// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/widgets/CalendarAccessing.h"
#include "platform/calendar/IcsEvents.h"

#include <QDateTime>

#include <optional>

namespace brivel {

class BootClockTimer;
class CalendarSource;
class Clock;

/// The calendar widget's events: the occurrences of the next 7 local days (from now), sorted by
/// start (ties keep the source's order), the first 8 kept. Refreshed by startObserving, by every
/// change of the source and by a wake-up at the earliest end among the listed events (on a clock
/// that counts through suspend), so an event drops out as soon as it ends. eventsChanged only
/// when the list really changed. Logs "Calendar access granted|declined" or "Calendar access
/// failed: …" on a request. Main thread.
class IcsCalendarAccess final : public CalendarAccessing
{
    Q_OBJECT
public:
    IcsCalendarAccess(CalendarSource &source, const Clock &clock, QObject *parent = nullptr);
    ~IcsCalendarAccess() override;

    bool hasFullAccess() const override;
    const QList<CalendarEventSummary> &events() const override { return m_events; }
    QCoro::Task<bool> requestAccess() override;
    void startObserving() override;

    /// Reads the source off the GUI thread and lists what it found. A refresh asked for while
    /// a read runs gives one more read after it.
    void refresh();
    /// Whether a read is running; the list and the wake-up follow when it ends.
    bool isRefreshing() const { return m_reading; }
    /// When the pending wake-up refreshes; nothing when none is pending.
    std::optional<QDateTime> nextWakeUp() const { return m_wakeUp; }

private:
    QCoro::Task<> readAndList();
    void list(QList<IcsEvent> found, const QDateTime &now);

    CalendarSource &m_source;
    const Clock &m_clock;
    bool m_observing = false;
    bool m_reading = false;
    bool m_readAgain = false;
    QList<CalendarEventSummary> m_events;
    BootClockTimer *m_refreshTimer = nullptr;
    std::optional<QDateTime> m_wakeUp;
};

} // namespace brivel
