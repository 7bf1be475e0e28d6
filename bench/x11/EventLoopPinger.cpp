// SPDX-License-Identifier: MIT
#include "EventLoopPinger.h"

#include "XcbHelpers.h"

#include <algorithm>
#include <cstdlib>

#include <poll.h>
#include <xcb/xcb.h>

namespace brivel {

EventLoopPinger::EventLoopPinger(const QString &display)
{
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_protocols = atomNamed(m_connection, "WM_PROTOCOLS");
    m_ping = atomNamed(m_connection, "_NET_WM_PING");
    // Answers go to the root for whoever selected the masks they are sent with: Qt sends them
    // with StructureNotify, GTK with SubstructureNotify (each with the window manager's
    // SubstructureRedirect, which only it can select).
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

EventLoopPinger::~EventLoopPinger()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_connection)
        xcb_disconnect(m_connection);
}

void EventLoopPinger::start(uint32_t window)
{
    if (m_connection && !m_thread.joinable())
        m_thread = std::thread([this, window] { run(window); });
}

void EventLoopPinger::run(uint32_t window)
{
    pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    uint32_t number = 0;
    Clock::time_point next = Clock::now();
    while (!m_stop && !xcb_connection_has_error(m_connection)) {
        if (Clock::now() >= next) {
            xcb_client_message_event_t ping{};
            ping.response_type = XCB_CLIENT_MESSAGE;
            ping.format = 32;
            ping.window = window;
            ping.type = m_protocols;
            ping.data.data32[0] = m_ping;
            ping.data.data32[1] = ++number; // the timestamp field: echoed back as it was sent
            ping.data.data32[2] = window;
            {
                std::lock_guard lock(m_mutex);
                m_pings[number] = Ping{Clock::now(), std::nullopt};
            }
            xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&ping));
            xcb_flush(m_connection);
            next += std::chrono::milliseconds(kIntervalMs);
        }
        const auto untilNext =
            std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        ::poll(&descriptor, 1, int(std::max<long long>(untilNext, 0)) + 1);
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const Clock::time_point at = Clock::now();
            const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->type == m_protocols
                && message->data.data32[0] == m_ping && message->window == m_root) {
                std::lock_guard lock(m_mutex);
                if (auto it = m_pings.find(message->data.data32[1]);
                    it != m_pings.end() && !it->second.answered)
                    it->second.answered = at;
            }
            std::free(event);
        }
    }
}

std::chrono::milliseconds EventLoopPinger::longestWait(Clock::time_point from,
                                                       Clock::time_point to) const
{
    std::lock_guard lock(m_mutex);
    const Clock::time_point now = Clock::now();
    Clock::duration longest{};
    for (const auto &[number, ping] : m_pings) {
        if (ping.sent < from || ping.sent > to)
            continue;
        longest = std::max(longest, ping.answered.value_or(now) - ping.sent);
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
}

int EventLoopPinger::answered() const
{
    std::lock_guard lock(m_mutex);
    int count = 0;
    for (const auto &[number, ping] : m_pings)
        count += ping.answered ? 1 : 0;
    return count;
}

} // namespace brivel
