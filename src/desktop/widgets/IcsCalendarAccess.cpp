// SPDX-License-Identifier: MIT
#include "desktop/widgets/IcsCalendarAccess.h"

#include "desktop/widgets/CalendarSource.h"
#include "foundation/Clock.h"
#include "foundation/Logging.h"
#include "platform/calendar/BootClockTimer.h"

#include <QCoroFuture>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <exception>

namespace brivel {

namespace {

constexpr qsizetype kListedCalendarEvents = 8;

} // namespace

IcsCalendarAccess::IcsCalendarAccess(CalendarSource &source, const Clock &clock, QObject *parent)
    : CalendarAccessing(parent)
    , m_source(source)
    , m_clock(clock)
    , m_refreshTimer(new BootClockTimer(this))
{
    connect(m_refreshTimer, &BootClockTimer::timeout, this, [this] {
        m_wakeUp.reset();
        refresh();
    });
}

IcsCalendarAccess::~IcsCalendarAccess() = default;

bool IcsCalendarAccess::hasFullAccess() const
{
    return m_source.hasFullAccess();
}

QCoro::Task<bool> IcsCalendarAccess::requestAccess()
{
    bool granted = false;
    try {
        granted = co_await m_source.requestFullAccess();
    } catch (const std::exception &error) {
        qCCritical(lcDesktopLayer, "Calendar access failed: %s", error.what());
        co_return false;
    }
    qCInfo(lcDesktopLayer, "Calendar access %s", granted ? "granted" : "declined");
    if (granted)
        startObserving();
    co_return granted;
}

void IcsCalendarAccess::startObserving()
{
    if (!hasFullAccess())
        return;
    if (!m_observing) {
        m_observing = true;
        connect(&m_source, &CalendarSource::changed, this, &IcsCalendarAccess::refresh);
        m_source.watchChanges();
    }
    refresh();
}

void IcsCalendarAccess::refresh()
{
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    readAndList();
}

QCoro::Task<> IcsCalendarAccess::readAndList()
{
    QPointer<IcsCalendarAccess> self(this);
    m_reading = true;
    do {
        m_readAgain = false;
        const QDateTime now = m_clock.now();
        // Seven local calendar days: across a daylight-saving change that is not 168 hours.
        const QDateTime end = now.toLocalTime().addDays(7);
        if (!end.isValid())
            break;
        std::optional<QList<IcsEvent>> found;
        try {
            found = co_await m_source.events(now, end);
        } catch (const std::exception &error) {
            qCWarning(lcDesktopLayer, "Calendar read failed: %s", error.what());
        }
        if (!self)
            co_return;
        // A read that a change overtook is still listed: under a steady stream of changes the
        // list must not wait for a quiet moment.
        if (found)
            list(std::move(*found), now);
        if (!self)
            co_return;
    } while (m_readAgain);
    m_reading = false;
}

void IcsCalendarAccess::list(QList<IcsEvent> found, const QDateTime &now)
{
    std::stable_sort(found.begin(), found.end(),
                     [](const IcsEvent &a, const IcsEvent &b) { return a.start < b.start; });
    if (found.size() > kListedCalendarEvents)
        found.resize(kListedCalendarEvents);
    QList<CalendarEventSummary> listed;
    listed.reserve(found.size());
    for (const IcsEvent &event : std::as_const(found)) {
        listed.append(
            {event.uid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : event.uid,
             event.title, event.start, event.end, event.isAllDay});
    }
    if (listed != m_events) {
        m_events = std::move(listed);
        Q_EMIT eventsChanged();
    }

    m_refreshTimer->stop();
    m_wakeUp.reset();
    const auto earliest = std::min_element(
        m_events.cbegin(), m_events.cend(),
        [](const CalendarEventSummary &a, const CalendarEventSummary &b) { return a.end < b.end; });
    if (earliest != m_events.cend() && earliest->end > now) {
        m_wakeUp = earliest->end;
        // Counted from the clock after the read, which took its time.
        const qint64 delay = std::max<qint64>(0, m_clock.now().msecsTo(earliest->end));
        m_refreshTimer->start(std::chrono::milliseconds(delay));
    }
}

} // namespace brivel
