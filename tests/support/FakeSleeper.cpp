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
    m_pending.append({duration, event});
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

} // namespace brivel::test
