// SPDX-License-Identifier: MIT
#include "foundation/Timeline.h"

#include "foundation/Clock.h"

namespace brivel {

Timeline::Timeline(const Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
    m_timer.setSingleShot(true);
    // Precise: a coarse timer may fire a few percent early and draw the old minute again.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timeline::tick);
    m_lastDay = now().date();
    schedule();
}

Timeline::~Timeline() = default;

QDateTime Timeline::now() const
{
    return (m_clock ? m_clock->now() : QDateTime::currentDateTime()).toLocalTime();
}

QDateTime Timeline::nextMinute(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    const QTime time = local.time();
    // Stepping back in seconds keeps the instant's own offset where a clock change repeats it.
    return local.addMSecs(-(time.second() * 1000 + time.msec())).addSecs(60);
}

std::optional<QDateTime> Timeline::nextMidnight(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    if (!local.isValid())
        return std::nullopt;
    // Where the clock skips midnight, Qt moves it forward to the first time that exists.
    const QDateTime midnight(local.date().addDays(1), QTime(0, 0));
    if (!midnight.isValid() || midnight <= local)
        return std::nullopt;
    return midnight;
}

void Timeline::tick()
{
    const QDateTime current = now();
    Q_EMIT minuteTicked(current);
    if (current.date() != m_lastDay) {
        m_lastDay = current.date();
        Q_EMIT midnightPassed(current);
    }
    schedule();
}

void Timeline::schedule()
{
    // Only the system clock moves by itself; a test clock is ticked by hand. The app hands the
    // system clock in, and its minutes must come all the same.
    if (m_clock && !dynamic_cast<const SystemClock *>(m_clock))
        return;
    const QDateTime current = now();
    const qint64 wait = std::max<qint64>(1, current.msecsTo(nextMinute(current)));
    m_timer.start(int(wait));
}

} // namespace brivel
