// SPDX-License-Identifier: MIT
#pragma once

#include "platform/living/LivingSystemState.h"

#include <functional>

namespace brivel {

/// One look at the conditions that decide whether moving pictures are welcome: the power source,
/// the power profile, the displays, the motion preference, the active window and the session lock.
struct LivingSignalsReading : LivingSystemState
{
    bool isSessionLocked = false;

    friend bool operator==(const LivingSignalsReading &, const LivingSignalsReading &) = default;
};

/// Where the living presentation learns about the system. Main thread.
class LivingSignals
{
public:
    virtual ~LivingSignals() = default;

    /// The current reading. Never blocks for long: a source that does not answer reads false.
    virtual LivingSignalsReading read() = 0;
    /// Starts watching the system; `onChange` runs (on the main thread) whenever something the
    /// reading depends on may have changed, without saying what. A later call replaces the
    /// action.
    virtual void startObserving(std::function<void()> onChange) = 0;
};

} // namespace brivel
