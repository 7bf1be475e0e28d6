// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/OneShotEvent.h"
#include "foundation/Sleeper.h"

#include <QList>

#include <chrono>

namespace brivel::test {

class FakeClock;

/// Records every pause. By default a pause ends at once (advancing the attached clock by its
/// length); with `setHolding(true)` pauses stay pending until `releaseAll()`, until `advance()`
/// reaches their end or until their token is cancelled, which is how a test catches work "in
/// the middle of a retry wait" or plays several timers against each other.
class FakeSleeper final : public Sleeper
{
public:
    explicit FakeSleeper(FakeClock *clock = nullptr);

    QCoro::Task<> sleep(std::chrono::milliseconds duration, CancelToken token = {}) override;

    /// Every pause asked for, in order, pending or not.
    const QList<std::chrono::milliseconds> &requested() const { return m_requested; }
    int pendingCount() const;
    void setHolding(bool holding) { m_holding = holding; }
    /// Ends every pending pause normally (advancing the clock by each one's length).
    void releaseAll();
    /// Lets `by` pass on the sleeper's own timeline (and the attached clock): the held pauses
    /// whose end falls within it end, earliest first, each at its own moment, including pauses
    /// that the woken work starts meanwhile.
    void advance(std::chrono::milliseconds by);
    /// The time `advance()` has let pass since the sleeper was made.
    std::chrono::milliseconds elapsed() const { return m_elapsed; }

private:
    struct Pending
    {
        std::chrono::milliseconds duration;
        OneShotEvent event;
        std::chrono::milliseconds end; // on the `elapsed()` timeline
    };

    FakeClock *m_clock;
    bool m_holding = false;
    QList<std::chrono::milliseconds> m_requested;
    QList<Pending> m_pending;
    std::chrono::milliseconds m_elapsed{0};
};

} // namespace brivel::test
