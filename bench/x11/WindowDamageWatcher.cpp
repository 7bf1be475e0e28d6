// SPDX-License-Identifier: MIT
#include "WindowDamageWatcher.h"

#include "XcbHelpers.h"

#include <algorithm>
#include <cstdlib>

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace brivel {

WindowDamageWatcher::WindowDamageWatcher(const QString &display)
{
    m_connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection,
                                                                       &xcb_damage_id);
    if (!damage || !damage->present)
        return;
    // The extension answers nothing until its version has been asked.
    std::free(xcb_damage_query_version_reply(
        m_connection,
        xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_atomPid = atomNamed(m_connection, "_NET_WM_PID");
    m_atomType = atomNamed(m_connection, "_NET_WM_WINDOW_TYPE");
    m_atomDesktop = atomNamed(m_connection, "_NET_WM_WINDOW_TYPE_DESKTOP");
    m_atomDock = atomNamed(m_connection, "_NET_WM_WINDOW_TYPE_DOCK");
    // Every top-level window is created as a child of the root, before its program draws in it.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the server watches before the program to be watched is started.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    m_thread = std::thread([this] { run(); });
}

WindowDamageWatcher::~WindowDamageWatcher()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    xcb_disconnect(m_connection);
}

void WindowDamageWatcher::run()
{
    pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    while (!m_stop && !xcb_connection_has_error(m_connection)) {
        ::poll(&descriptor, 1, 5);
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            handle(event, Clock::now());
            std::free(event);
        }
        uint32_t window = 0;
        bool asked = false;
        {
            std::lock_guard lock(m_mutex);
            asked = m_grabAsked;
            const bool due = m_followedDirty
                             && Clock::now() - m_lastGrab
                                    >= std::chrono::milliseconds(kGrabIntervalMs);
            if (asked || due)
                window = followedWindow();
        }
        if (window == 0) {
            if (asked) {
                std::lock_guard lock(m_mutex);
                m_grabAsked = false;
                m_grabbed.notify_all();
            }
            continue;
        }
        // Drawing that reaches the server after the grab is asked for marks the window again.
        {
            std::lock_guard lock(m_mutex);
            m_followedDirty = false;
            m_lastGrab = Clock::now();
        }
        const Clock::time_point grabStart = Clock::now();
        std::optional<Snapshot> snapshot = grab(window);
        std::lock_guard lock(m_mutex);
        m_grabbingTime += Clock::now() - grabStart;
        if (snapshot)
            m_snapshots.push_back(std::move(*snapshot));
        if (asked) {
            m_grabAsked = false;
            m_grabbed.notify_all();
        }
    }
}

void WindowDamageWatcher::handle(const void *raw, Clock::time_point at)
{
    const auto *event = static_cast<const xcb_generic_event_t *>(raw);
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
        const auto *created = static_cast<const xcb_create_notify_event_t *>(raw);
        xcb_damage_create(m_connection, xcb_generate_id(m_connection), created->window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(m_connection);
        return;
    }
    if (type != m_damageEvent)
        return; // errors: mostly a window gone before its damage object was made
    const auto *damage = static_cast<const xcb_damage_notify_event_t *>(raw);
    bool known = false;
    {
        std::lock_guard lock(m_mutex);
        known = m_windows.count(damage->drawable) > 0;
    }
    if (!known)
        classify(damage->drawable);
    std::lock_guard lock(m_mutex);
    m_damages.push_back(
        {damage->drawable, at,
         QRect(damage->area.x, damage->area.y, damage->area.width, damage->area.height)});
    if (m_followed && damage->drawable == followedWindow())
        m_followedDirty = true;
}

void WindowDamageWatcher::classify(uint32_t id)
{
    Window window;
    window.id = id;
    if (const auto pid = propertyItems(m_connection, id, m_atomPid, XCB_ATOM_CARDINAL);
        !pid.empty())
        window.pid = pid.front();
    if (xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
            m_connection, xcb_get_geometry(m_connection, id), nullptr)) {
        window.area = qint64(geometry->width) * geometry->height;
        std::free(geometry);
    }
    for (uint32_t type : propertyItems(m_connection, id, m_atomType, XCB_ATOM_ATOM)) {
        if (type == m_atomDesktop)
            window.kind = WindowKind::Desktop;
        else if (type == m_atomDock)
            window.kind = WindowKind::Dock;
    }
    std::lock_guard lock(m_mutex);
    m_windows[id] = window;
    m_drawOrder.push_back(id);
}

uint32_t WindowDamageWatcher::followedWindow() const
{
    if (!m_followed)
        return 0;
    // The largest: a program may keep small windows of the same kind beside its main one.
    uint32_t best = 0;
    qint64 bestArea = -1;
    for (const auto &[id, window] : m_windows) {
        if (window.pid == m_followed->first && window.kind == m_followed->second
            && window.area > bestArea) {
            best = id;
            bestArea = window.area;
        }
    }
    return best;
}

std::optional<WindowDamageWatcher::Snapshot> WindowDamageWatcher::grab(uint32_t window)
{
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
        m_connection, xcb_get_geometry(m_connection, window), nullptr);
    xcb_translate_coordinates_reply_t *origin = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
    std::optional<Snapshot> snapshot;
    if (geometry && origin) {
        const int width = geometry->width;
        const int height = geometry->height;
        const int columns = (width + kBlock - 1) / kBlock;
        const int rows = (height + kBlock - 1) / kBlock;
        // Two lines of each row of blocks, 8 pixels apart, stand for the block: a line of text
        // or an icon crosses at least one of them, and the server copies an eighth of the
        // window instead of all of it, so the grabs barely slow the program being watched.
        std::vector<std::pair<int, xcb_get_image_cookie_t>> lines;
        for (int row = 0; row < rows; ++row) {
            for (int offset : {kBlock / 4, kBlock * 3 / 4}) {
                const int y = std::min(row * kBlock + offset, height - 1);
                lines.emplace_back(row,
                                   xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                                                 int16_t(y), uint16_t(width), 1, ~0u));
            }
        }
        std::vector<uint64_t> sums(std::size_t(columns * rows) * 4, 0);
        bool complete = true;
        for (const auto &[row, cookie] : lines) {
            xcb_get_image_reply_t *image = xcb_get_image_reply(m_connection, cookie, nullptr);
            // Depth 24 and 32 both come as 4 bytes a pixel, blue first.
            if (!image || xcb_get_image_data_length(image) < width * 4) {
                complete = false;
                std::free(image);
                continue;
            }
            const uint8_t *line = xcb_get_image_data(image);
            uint64_t *blockRow = sums.data() + std::size_t(row) * std::size_t(columns) * 4;
            for (int x = 0; x < width; ++x) {
                uint64_t *block = blockRow + std::size_t(x / kBlock) * 4;
                block[0] += line[x * 4 + 2];
                block[1] += line[x * 4 + 1];
                block[2] += line[x * 4];
                ++block[3];
            }
            std::free(image);
        }
        if (complete) {
            snapshot = Snapshot{
                Clock::now(), QRect(origin->dst_x, origin->dst_y, width, height), {}};
            snapshot->blocks.reserve(std::size_t(columns * rows));
            for (std::size_t i = 0; i < sums.size(); i += 4) {
                const uint64_t n = std::max<uint64_t>(sums[i + 3], 1);
                snapshot->blocks.push_back(uint32_t(sums[i] / n) << 16
                                           | uint32_t(sums[i + 1] / n) << 8
                                           | uint32_t(sums[i + 2] / n));
            }
        }
    }
    std::free(geometry);
    std::free(origin);
    return snapshot;
}

std::vector<WindowDamageWatcher::Window> WindowDamageWatcher::windowsOf(qint64 pid) const
{
    std::lock_guard lock(m_mutex);
    std::vector<Window> found;
    for (uint32_t id : m_drawOrder) {
        if (m_windows.at(id).pid == pid)
            found.push_back(m_windows.at(id));
    }
    return found;
}

std::vector<WindowDamageWatcher::Clock::time_point>
WindowDamageWatcher::damagesOf(qint64 pid, WindowKind kind) const
{
    std::lock_guard lock(m_mutex);
    std::vector<Clock::time_point> times;
    for (const Damage &damage : m_damages) {
        const Window &window = m_windows.at(damage.window);
        if (window.pid == pid && window.kind == kind)
            times.push_back(damage.at);
    }
    return times;
}

std::vector<std::pair<WindowDamageWatcher::Clock::time_point, QRect>>
WindowDamageWatcher::damagedAreasOf(qint64 pid, WindowKind kind) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::pair<Clock::time_point, QRect>> areas;
    for (const Damage &damage : m_damages) {
        const Window &window = m_windows.at(damage.window);
        if (window.pid == pid && window.kind == kind)
            areas.emplace_back(damage.at, damage.area);
    }
    return areas;
}

void WindowDamageWatcher::followPixelsOf(qint64 pid, WindowKind kind)
{
    std::lock_guard lock(m_mutex);
    m_followed = std::pair{pid, kind};
    m_followedDirty = true;
}

std::optional<WindowDamageWatcher::Snapshot> WindowDamageWatcher::grabNow()
{
    std::unique_lock lock(m_mutex);
    const std::size_t before = m_snapshots.size();
    m_grabAsked = true;
    if (!m_grabbed.wait_for(lock, std::chrono::seconds(5), [&] { return !m_grabAsked; })
        || m_snapshots.size() == before)
        return std::nullopt;
    return m_snapshots.back();
}

WindowDamageWatcher::Clock::duration WindowDamageWatcher::grabbingTime() const
{
    std::lock_guard lock(m_mutex);
    return m_grabbingTime;
}

std::vector<WindowDamageWatcher::Snapshot> WindowDamageWatcher::snapshots() const
{
    std::lock_guard lock(m_mutex);
    return m_snapshots;
}

} // namespace brivel
