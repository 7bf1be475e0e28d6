// SPDX-License-Identifier: MIT
#include "support/FakeSleeper.h"

#include "support/FakeClock.h"

namespace brivel::test {

FakeSleeper::FakeSleeper(FakeClock *clock)
    : m_clock(clock)
{
}

QCoro::Task<> FakeSleeper::sleep(std::chrono::milliseconds duration, CancelToken token)
{
    m_requested.append(duration);
    token.throwIfCancelled();
    if (!m_holding) {
        if (m_clock)
            m_clock->advance(duration);
        co_return;
    }
    OneShotEvent event;
    m_pending.append({duration, event, m_elapsed + duration});
    const int callback = token.onCancel([event]() mutable { event.fire(); });
    co_await event;
    token.removeCallback(callback);
    token.throwIfCancelled();
}

int FakeSleeper::pendingCount() const
{
    int count = 0;
    for (const Pending &pending : m_pending)
        count += pending.event.isFired() ? 0 : 1;
    return count;
}

void FakeSleeper::releaseAll()
{
    const QList<Pending> pending = std::exchange(m_pending, {});
    for (Pending p : pending) {
        if (p.event.isFired())
            continue;
        if (m_clock)
            m_clock->advance(p.duration);
        p.event.fire();
    }
}

void FakeSleeper::advance(std::chrono::milliseconds by)
{
    const std::chrono::milliseconds target = m_elapsed + by;
    for (;;) {
        // Woken work may start or cancel pauses, so look again after every wake.
        qsizetype next = -1;
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            const Pending &p = m_pending.at(i);
            if (p.event.isFired() || p.end > target)
                continue;
            if (next < 0 || p.end < m_pending.at(next).end)
                next = i;
        }
        if (next < 0)
            break;
        Pending due = m_pending.takeAt(next);
        if (m_clock)
            m_clock->advance(due.end - m_elapsed);
        m_elapsed = due.end;
        due.event.fire();
    }
    m_pending.removeIf([](const Pending &p) { return p.event.isFired(); });
    if (m_clock)
        m_clock->advance(target - m_elapsed);
    m_elapsed = target;
}

} // namespace brivel::test
