// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>

namespace brivel {

/// A cooperative cancellation flag shared by copies. Long work checks it between steps; sleeps
/// and waits register a callback so that cancelling wakes them at once. A default-constructed
/// token is a fresh, uncancelled one. Main-thread use only.
class CancelToken
{
public:
    CancelToken();

    bool isCancelled() const;
    /// Sets the flag and runs the registered callbacks once, in registration order.
    void cancel();
    /// Throws Error(Cancelled) when cancelled.
    void throwIfCancelled() const;

    /// Runs `callback` when the token is cancelled (at once when it already is). The returned id
    /// removes it again; removing an id that already ran does nothing.
    int onCancel(std::function<void()> callback);
    void removeCallback(int id);

    friend bool operator==(const CancelToken &a, const CancelToken &b)
    {
        return a.m_state == b.m_state;
    }

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace brivel
