// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/CancelToken.h"
#include "foundation/Error.h"
#include "foundation/OneShotEvent.h"
#include "foundation/Sleeper.h"

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace brivel {

/// One piece of async work that several parties await, that can be cancelled, or that is raced
/// against a pause. Copies share the work; an empty handle (default-constructed) has none.
///
/// The work starts at once and runs until its first suspension. Every awaiter of `result()`
/// receives the same value (T must be copyable) or the same exception. Cancelling only sets
/// the work's token: the work decides when to stop, and sleeps on that token wake at once.
/// Main-thread use only.
template<typename T>
class TaskHandle
{
public:
    using Work = std::function<QCoro::Task<T>(CancelToken)>;

    TaskHandle() = default;

    /// `work` receives this handle's token. It must be a plain function or a lambda that calls a
    /// coroutine function: a capturing lambda that is itself a coroutine would dangle.
    static TaskHandle start(const Work &work)
    {
        TaskHandle handle;
        handle.m_state = std::make_shared<State>();
        drive(handle.m_state, work(handle.m_state->token));
        return handle;
    }

    bool isValid() const { return m_state != nullptr; }
    bool isFinished() const { return m_state && m_state->done.isFired(); }
    bool isCancelled() const { return m_state && m_state->token.isCancelled(); }
    CancelToken token() const { return m_state ? m_state->token : CancelToken(); }

    void cancel() const
    {
        if (m_state)
            m_state->token.cancel();
    }

    /// The work's result; rethrows the work's exception. Awaiting an empty handle throws
    /// Error(Cancelled).
    QCoro::Task<T> result() const { return awaitResult(m_state); }
    /// The value the work finished with; null while it runs, after an exception, or when empty.
    const T *finishedValue() const requires(!std::is_void_v<T>)
    {
        return isFinished() && !m_state->error ? &*m_state->value : nullptr;
    }

    /// True when the work finished (with a value or an exception) within `timeout`; false when
    /// the pause came first, the work going on regardless. `sleeper` must outlive the pause.
    QCoro::Task<bool> finishesWithin(std::chrono::milliseconds timeout, Sleeper &sleeper) const
    {
        return race(m_state, timeout, &sleeper);
    }

    friend bool operator==(const TaskHandle &a, const TaskHandle &b)
    {
        return a.m_state == b.m_state;
    }

private:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>>;

    struct State
    {
        CancelToken token;
        OneShotEvent done;
        Value value{};
        std::exception_ptr error;
    };

    static QCoro::Task<> drive(std::shared_ptr<State> state, QCoro::Task<T> work)
    {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(work);
            else
                state->value = co_await std::move(work);
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done.fire();
    }

    static QCoro::Task<T> awaitResult(std::shared_ptr<State> state)
    {
        if (!state)
            throw Error::cancelled();
        co_await state->done;
        if (state->error)
            std::rethrow_exception(state->error);
        // A copy, as a prvalue: QCoro's promise moves from any lvalue handed to co_return,
        // which would empty the shared value for every later awaiter.
        if constexpr (!std::is_void_v<T>)
            co_return T(*state->value);
    }

    static QCoro::Task<> fireAfter(Sleeper *sleeper, std::chrono::milliseconds timeout,
                                   CancelToken token, OneShotEvent event)
    {
        try {
            co_await sleeper->sleep(timeout, token);
        } catch (const Error &) {
            co_return; // the race was decided the other way and stopped this pause
        }
        event.fire();
    }

    static QCoro::Task<> fireWhenDone(std::shared_ptr<State> state, OneShotEvent event)
    {
        co_await state->done;
        event.fire();
    }

    static QCoro::Task<bool> race(std::shared_ptr<State> state, std::chrono::milliseconds timeout,
                                  Sleeper *sleeper)
    {
        if (!state || state->done.isFired())
            co_return state != nullptr;
        OneShotEvent decided;
        CancelToken pause;
        fireWhenDone(state, decided);
        fireAfter(sleeper, timeout, pause, decided);
        co_await decided;
        pause.cancel();
        co_return state->done.isFired();
    }

    std::shared_ptr<State> m_state;
};

} // namespace brivel
