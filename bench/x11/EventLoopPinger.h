// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <mutex>
#include <thread>

struct xcb_connection_t;

namespace brivel {

/// Asks a program every `kIntervalMs` whether its event loop is free, from outside: the
/// _NET_WM_PING a window manager sends to one of its top-level windows, which Qt and GTK answer
/// from their event loops (to the root window, where this connection listens). While the loop
/// is busy the answers wait, so the longest wait for an answer is the longest pause a click or
/// a key would have met. Pings go out on a thread of their own, whether or not the last one was
/// answered.
class EventLoopPinger
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kIntervalMs = 10;

    explicit EventLoopPinger(const QString &display);
    ~EventLoopPinger();
    EventLoopPinger(const EventLoopPinger &) = delete;
    EventLoopPinger &operator=(const EventLoopPinger &) = delete;

    bool isOpen() const { return m_connection != nullptr; }
    /// Starts pinging `window`; once only.
    void start(uint32_t window);
    bool isStarted() const { return m_thread.joinable(); }

    /// The longest wait of the pings sent from `from` to `to`; a ping not answered by now counts
    /// as waiting until now. Zero when none was sent then.
    std::chrono::milliseconds longestWait(Clock::time_point from, Clock::time_point to) const;
    /// How many pings were answered so far: none at all means the program does not answer pings.
    int answered() const;

private:
    void run(uint32_t window);

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    uint32_t m_protocols = 0;
    uint32_t m_ping = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;

    mutable std::mutex m_mutex;
    struct Ping
    {
        Clock::time_point sent;
        std::optional<Clock::time_point> answered;
    };
    std::map<uint32_t, Ping> m_pings; // by the number each carries
};

} // namespace brivel
