// SPDX-License-Identifier: MIT
#pragma once

#include <mutex>
#include <utility>

namespace brivel {

/// Runs the file writes of one store root one after another. One instance per root, created by
/// the composition root and handed to every writer of that root (never a global registry).
/// The lock is recursive: a write that starts another write of the same root on the same thread
/// goes on instead of blocking itself. Thread-safe; not copyable.
class SerialWrites
{
public:
    SerialWrites() = default;
    SerialWrites(const SerialWrites &) = delete;
    SerialWrites &operator=(const SerialWrites &) = delete;

    /// Runs `write` with the lock held and returns what it returns (a reference stays a reference).
    template<typename F>
    decltype(auto) run(F &&write)
    {
        std::lock_guard<std::recursive_mutex> guard(m_mutex);
        return std::forward<F>(write)();
    }

    /// The lock itself, for callers that need a std::lock_guard / std::unique_lock of their own.
    std::recursive_mutex &lock() { return m_mutex; }

private:
    std::recursive_mutex m_mutex;
};

} // namespace brivel
