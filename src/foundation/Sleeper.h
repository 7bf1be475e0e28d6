// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/CancelToken.h"

#include <QCoroTask>

#include <chrono>

namespace brivel {

/// Pauses of retries, polls and debounces, injected so that tests run them instantly and can see
/// them (tests/support/FakeSleeper.h).
class Sleeper
{
public:
    virtual ~Sleeper() = default;
    /// Suspends for `duration`. Throws Error(Cancelled) at once when `token` is or becomes
    /// cancelled; the pause is then over.
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration, CancelToken token = {}) = 0;
};

/// Real pauses on the Qt event loop (coarse timers are fine for every pause the app takes).
class TimerSleeper final : public Sleeper
{
public:
    QCoro::Task<> sleep(std::chrono::milliseconds duration, CancelToken token = {}) override;
};

} // namespace brivel
