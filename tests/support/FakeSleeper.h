// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/OneShotEvent.h"
#include "foundation/Sleeper.h"

#include <QList>

#include <chrono>

namespace brivel::test {

class FakeClock;

/// Records every pause. By default a pause ends at once (advancing the attached clock by its
/// length); with `setHolding(true)` pauses stay pending until `releaseAll()` or until their token
/// is cancelled, which is how a test catches work "in the middle of a retry wait".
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

private:
    struct Pending
    {
        std::chrono::milliseconds duration;
        OneShotEvent event;
    };

    FakeClock *m_clock;
    bool m_holding = false;
    QList<std::chrono::milliseconds> m_requested;
    QList<Pending> m_pending;
};

} // namespace brivel::test
