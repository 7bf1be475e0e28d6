// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace brivel {

/// What a top-level window is to the desktop, from its _NET_WM_WINDOW_TYPE.
enum class WindowKind {
    Desktop,
    Dock,
    Other
};

/// The windows of a display as the X server sees them drawn: a connection of its own, a damage
/// object on every top-level window created after it starts, and each damage event stamped with
/// the steady clock as it arrives, on a thread of its own. It can also follow one window's
/// pixels: a grab after each change (at most one per `kGrabIntervalMs`), kept as the mean colour
/// of each 16 × 16 block (read along two of its lines), so that the moment the window took its
/// final look can be found later.
/// Windows are told apart by the _NET_WM_PID and _NET_WM_WINDOW_TYPE they had when first drawn.
class WindowDamageWatcher
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kBlock = 16;
    static constexpr int kGrabIntervalMs = 50;

    struct Window
    {
        uint32_t id = 0;
        qint64 pid = 0;
        WindowKind kind = WindowKind::Other;
        qint64 area = 0; // pixels, when first drawn
    };
    /// One grab of a followed window: where it was (root pixels) and its blocks, row by row, each
    /// 0xRRGGBB.
    struct Snapshot
    {
        Clock::time_point at;
        QRect geometry;
        std::vector<uint32_t> blocks;
    };

    /// Watches `display` (":N"); `isOpen` says whether it could.
    explicit WindowDamageWatcher(const QString &display);
    ~WindowDamageWatcher();
    WindowDamageWatcher(const WindowDamageWatcher &) = delete;
    WindowDamageWatcher &operator=(const WindowDamageWatcher &) = delete;

    /// True when connected to a server with the DAMAGE extension.
    bool isOpen() const { return m_thread.joinable(); }

    /// The windows of process `pid` drawn so far, in the order they were first drawn.
    std::vector<Window> windowsOf(qint64 pid) const;
    /// When windows of `pid` of `kind` were drawn, oldest first.
    std::vector<Clock::time_point> damagesOf(qint64 pid, WindowKind kind) const;
    /// Where and when windows of `pid` of `kind` were drawn (window pixels), oldest first.
    std::vector<std::pair<Clock::time_point, QRect>> damagedAreasOf(qint64 pid,
                                                                    WindowKind kind) const;

    /// From now on grabs the largest window of `pid` of `kind` whenever it has been drawn.
    void followPixelsOf(qint64 pid, WindowKind kind);
    /// Grabs the followed window once more now and waits for it (at most 5 s); none when it
    /// could not be grabbed.
    std::optional<Snapshot> grabNow();
    std::vector<Snapshot> snapshots() const;
    /// The time the grabs took, all told: what they cost the X server, for a look at how much
    /// following a window disturbs what is measured.
    Clock::duration grabbingTime() const;

private:
    void run();
    void handle(const void *event, Clock::time_point at);
    void classify(uint32_t window);
    std::optional<Snapshot> grab(uint32_t window);
    uint32_t followedWindow() const; // under m_mutex

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    uint8_t m_damageEvent = 0;
    uint32_t m_atomPid = 0;
    uint32_t m_atomType = 0;
    uint32_t m_atomDesktop = 0;
    uint32_t m_atomDock = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_grabbed;
    std::map<uint32_t, Window> m_windows; // classified on first damage
    std::vector<uint32_t> m_drawOrder;    // windows in the order first drawn
    struct Damage
    {
        uint32_t window = 0;
        Clock::time_point at;
        QRect area;
    };
    std::vector<Damage> m_damages;
    std::optional<std::pair<qint64, WindowKind>> m_followed;
    bool m_followedDirty = false;
    bool m_grabAsked = false;
    Clock::time_point m_lastGrab;
    Clock::duration m_grabbingTime{};
    std::vector<Snapshot> m_snapshots;
};

} // namespace brivel
