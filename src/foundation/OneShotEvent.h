// SPDX-License-Identifier: MIT
#pragma once

#include <coroutine>
#include <memory>
#include <vector>

namespace brivel {

/// An event that happens once and that coroutines can await. `fire()` resumes every waiter
/// directly, on the calling thread, in the order they began to wait; awaiting a fired event
/// returns at once. Copies share one event. Main-thread use only.
class OneShotEvent
{
public:
    OneShotEvent()
        : m_state(std::make_shared<State>())
    {
    }

    bool isFired() const { return m_state->fired; }

    /// The first call resumes the waiters; later calls do nothing.
    void fire()
    {
        if (m_state->fired)
            return;
        m_state->fired = true;
        // Keep the state alive while waiters run: one of them may drop the last other copy.
        const std::shared_ptr<State> keep = m_state;
        const std::vector<std::coroutine_handle<>> waiters = std::move(keep->waiters);
        for (std::coroutine_handle<> waiter : waiters)
            waiter.resume();
    }

    auto operator co_await() const
    {
        struct Awaiter
        {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->fired; }
            void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
            void await_resume() const noexcept {}
        };
        return Awaiter{m_state};
    }

private:
    struct State
    {
        bool fired = false;
        std::vector<std::coroutine_handle<>> waiters;
    };
    std::shared_ptr<State> m_state;
};

} // namespace brivel
