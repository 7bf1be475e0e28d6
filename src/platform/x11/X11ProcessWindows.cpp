// SPDX-License-Identifier: MIT
#include "platform/x11/X11ProcessWindows.h"

#include "platform/x11/X11Properties_p.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <xcb/xcb.h>

namespace brivel::X11ProcessWindows {

namespace {

constexpr uint32_t kSourcePager = 2;      // EWMH source indication: honoured without focus checks
constexpr uint32_t kIconicStateValue = 3; // ICCCM IconicState
// A client's icon property is another program's data: read at most this many 32-bit items
// (enough for a 1024 × 1024 icon plus smaller ones).
constexpr uint32_t kMaximumIconItems = 1100 * 1100;

struct ProcessWindowsConnection
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_NONE;

    xcb_atom_t atom(const char *name) const
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // The 32-bit items of a property; none when the window is gone or the property is missing or
    // of another type.
    std::optional<std::vector<uint32_t>> reply32(xcb_get_property_cookie_t cookie,
                                                 xcb_atom_t type) const
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
        if (!reply)
            return std::nullopt;
        std::optional<std::vector<uint32_t>> values;
        if (reply->type == type && reply->format == 32) {
            const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            values.emplace(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    std::optional<std::vector<uint32_t>> property32(xcb_window_t window, xcb_atom_t property,
                                                    xcb_atom_t type,
                                                    uint32_t maximumItems = 65536) const
    {
        return reply32(xcb_get_property(connection, 0, window, property, type, 0, maximumItems),
                       type);
    }

    // The managed windows whose _NET_WM_PID is `pid`, bottom of the stack first when the window
    // manager publishes the stacking order.
    std::vector<xcb_window_t> windowsOf(qint32 pid) const
    {
        if (pid <= 0)
            return {};
        std::optional<std::vector<uint32_t>> clients = property32(
            root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
        if (!clients || clients->empty())
            clients = property32(root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
        if (!clients)
            return {};
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        // All requests first, then the replies: one round trip for the whole list.
        std::vector<xcb_get_property_cookie_t> cookies;
        cookies.reserve(clients->size());
        for (const uint32_t window : *clients)
            cookies.push_back(
                xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1));
        std::vector<xcb_window_t> windows;
        for (size_t i = 0; i < cookies.size(); ++i) {
            const auto value = reply32(cookies[i], XCB_ATOM_CARDINAL);
            if (value && !value->empty() && value->front() == uint32_t(pid))
                windows.push_back((*clients)[i]);
        }
        return windows;
    }

    void sendToRoot(xcb_window_t window, xcb_atom_t type, uint32_t first, uint32_t second = 0) const
    {
        x11props::sendToRoot(connection, root, window, type, first, second);
    }
};

std::optional<ProcessWindowsConnection> processWindowsConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || xcb_connection_has_error(x11->connection()))
        return std::nullopt;
    ProcessWindowsConnection result;
    result.connection = x11->connection();
    // Qt drives the default screen of $DISPLAY; the window manager's lists are on its root.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(result.connection));
    if (!screens.rem)
        return std::nullopt;
    result.root = screens.data->root;
    return result;
}

// The largest image of a _NET_WM_ICON value: width, height, then width × height ARGB pixels,
// repeated. Sizes that do not fit in what is left end the list.
QImage largestIcon(const std::vector<uint32_t> &items)
{
    size_t best = 0;
    uint64_t bestArea = 0;
    for (size_t at = 0; at + 2 <= items.size();) {
        const uint64_t width = items[at], height = items[at + 1];
        const uint64_t area = width * height;
        if (width == 0 || height == 0 || width > 4096 || height > 4096
            || area > items.size() - at - 2)
            break;
        if (area > bestArea) {
            bestArea = area;
            best = at;
        }
        at += 2 + size_t(area);
    }
    if (bestArea == 0)
        return {};
    const int width = int(items[best]), height = int(items[best + 1]);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = items[best + 2 + size_t(y) * size_t(width) + size_t(x)];
    }
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

} // namespace

bool activate(qint32 pid)
{
    const auto x11 = processWindowsConnection();
    if (!x11)
        return false;
    const std::vector<xcb_window_t> windows = x11->windowsOf(pid);
    if (windows.empty())
        return false;
    // The last of the stacking order is the one the user saw last.
    x11->sendToRoot(windows.back(), x11->atom("_NET_ACTIVE_WINDOW"), kSourcePager,
                    XCB_CURRENT_TIME);
    xcb_flush(x11->connection);
    return true;
}

bool iconify(qint32 pid)
{
    const auto x11 = processWindowsConnection();
    if (!x11)
        return false;
    const std::vector<xcb_window_t> windows = x11->windowsOf(pid);
    const xcb_atom_t changeState = x11->atom("WM_CHANGE_STATE");
    if (windows.empty() || changeState == XCB_ATOM_NONE)
        return false;
    for (const xcb_window_t window : windows)
        x11->sendToRoot(window, changeState, kIconicStateValue);
    xcb_flush(x11->connection);
    return true;
}

bool close(qint32 pid)
{
    const auto x11 = processWindowsConnection();
    if (!x11)
        return false;
    const std::vector<xcb_window_t> windows = x11->windowsOf(pid);
    if (windows.empty())
        return false;
    const xcb_atom_t closeWindow = x11->atom("_NET_CLOSE_WINDOW");
    for (const xcb_window_t window : windows)
        x11->sendToRoot(window, closeWindow, XCB_CURRENT_TIME, kSourcePager);
    xcb_flush(x11->connection);
    return true;
}

QImage icon(qint32 pid)
{
    const auto x11 = processWindowsConnection();
    if (!x11)
        return {};
    const std::vector<xcb_window_t> windows = x11->windowsOf(pid);
    const xcb_atom_t iconAtom = x11->atom("_NET_WM_ICON");
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const auto items = x11->property32(*it, iconAtom, XCB_ATOM_CARDINAL, kMaximumIconItems);
        if (!items)
            continue;
        QImage image = largestIcon(*items);
        if (!image.isNull())
            return image;
    }
    return {};
}

} // namespace brivel::X11ProcessWindows
