// SPDX-License-Identifier: MIT
#include "platform/x11/X11FloatingPanel.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

#include <xcb/xcb.h>

namespace brivel::X11FloatingPanel {

namespace {

xcb_connection_t *panelConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t panelAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t *reply
        = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const xcb_window_t root = reply ? reply->root : xcb_window_t(XCB_NONE);
    std::free(reply);
    return root;
}

} // namespace

bool keepOnAllDesktopsOutOfTaskbar(QWindow &window)
{
    xcb_connection_t *connection = panelConnection();
    if (!connection)
        return false;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t stateAtom = panelAtom(connection, "_NET_WM_STATE");
    // Keep whatever Qt set already (above, for a stays-on-top window).
    std::vector<xcb_atom_t> states;
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, stateAtom, XCB_ATOM_ATOM, 0, 64),
            nullptr)) {
        if (reply->format == 32) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            states.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    for (const char *name : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                             "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t atom = panelAtom(connection, name);
        if (atom != XCB_ATOM_NONE && std::find(states.begin(), states.end(), atom) == states.end())
            states.push_back(atom);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.data());
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                        panelAtom(connection, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    xcb_flush(connection);
    return true;
}

bool activate(QWindow &window, quint32 timestamp)
{
    xcb_connection_t *connection = panelConnection();
    if (!connection)
        return false;
    const auto id = xcb_window_t(window.winId());
    // The user time must not be older than the input that asked for the window, or the window
    // manager treats the request as focus stealing.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                        panelAtom(connection, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1,
                        &timestamp);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = panelAtom(connection, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 1; // source: an application
    message.data.data32[1] = timestamp;
    message.data.data32[2] = XCB_NONE;
    xcb_send_event(connection, 0, rootOf(connection, id),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    return true;
}

bool lacksCompositor()
{
    xcb_connection_t *connection = panelConnection();
    if (!connection)
        return false;
    // Monitors of one desktop are outputs of X screen 0 (RandR); separate X screens per monitor
    // are not supported.
    const xcb_atom_t selection = panelAtom(connection, "_NET_WM_CM_S0");
    if (selection == XCB_ATOM_NONE)
        return true;
    xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return !owned;
}

} // namespace brivel::X11FloatingPanel
