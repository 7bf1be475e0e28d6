// SPDX-License-Identifier: MIT
#include "foundation/Sleeper.h"

#include "foundation/Error.h"
#include "foundation/OneShotEvent.h"

#include <QTimer>

namespace brivel {

QCoro::Task<> TimerSleeper::sleep(std::chrono::milliseconds duration, CancelToken token)
{
    token.throwIfCancelled();
    OneShotEvent woken;
    // The timer fires the event even after a cancel; firing twice is harmless, and the timer
    // itself is owned by Qt, so nothing dangles when this coroutine is gone.
    QTimer::singleShot(duration, [woken]() mutable { woken.fire(); });
    const int callback = token.onCancel([woken]() mutable { woken.fire(); });
    co_await woken;
    token.removeCallback(callback);
    token.throwIfCancelled();
}

} // namespace brivel
