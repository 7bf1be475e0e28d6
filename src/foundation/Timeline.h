// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <optional>

namespace brivel {

class Clock;

/// The one source of the minute and midnight ticks that views redraw on, so that no view runs a
/// timer of its own. `minuteTicked` comes at second 0 of every minute, `midnightPassed` right
/// after the minute tick that starts a new local day. Times are local. Main thread.
class Timeline final : public QObject
{
    Q_OBJECT
public:
    /// `clock` is for tests; the system clock when null. Not owned; must outlive the timeline.
    explicit Timeline(const Clock *clock = nullptr, QObject *parent = nullptr);
    ~Timeline() override;

    /// Whether a timer of its own ticks it at every minute: with the system clock (given or
    /// not); a test clock is ticked by hand.
    bool ticksByItself() const { return m_timer.isActive(); }

    /// The current moment in local time.
    QDateTime now() const;

    /// The start of the first minute strictly after `moment`.
    static QDateTime nextMinute(const QDateTime &moment);
    /// The first local midnight strictly after `moment` (the first of repeated times, the next
    /// existing time where midnight is skipped); none when it cannot be computed.
    static std::optional<QDateTime> nextMidnight(const QDateTime &moment);

    /// Reads the clock and emits what is due since the last tick; the timer calls it, tests may.
    void tick();

Q_SIGNALS:
    void minuteTicked(const QDateTime &now);
    void midnightPassed(const QDateTime &now);

private:
    void schedule();

    const Clock *m_clock = nullptr;
    QTimer m_timer;
    QDate m_lastDay;
};

} // namespace brivel
