// SPDX-License-Identifier: MIT
#include "platform/x11/X11FloatingPanel.h"

#include "platform/x11/X11CompositorWatch.h"
#include "platform/x11/X11Properties_p.h"

#include <QWindow>

#include <algorithm>

namespace brivel::X11FloatingPanel {

bool keepOnAllDesktopsOutOfTaskbar(QWindow &window)
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection)
        return false;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t stateAtom = x11props::atom(connection, "_NET_WM_STATE");
    // Keep whatever Qt set already (above, for a stays-on-top window).
    std::vector<xcb_atom_t> states = x11props::cardinals(connection, id, stateAtom, XCB_ATOM_ATOM);
    for (const char *name :
         {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t state = x11props::atom(connection, name);
        if (state != XCB_ATOM_NONE
            && std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.data());
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                        x11props::atom(connection, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    xcb_flush(connection);
    return true;
}

bool activate(QWindow &window, quint32 timestamp)
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection)
        return false;
    const auto id = xcb_window_t(window.winId());
    // The user time must not be older than the input that asked for the window, or the window
    // manager treats the request as focus stealing.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                        x11props::atom(connection, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1,
                        &timestamp);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = x11props::atom(connection, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 1; // source: an application
    message.data.data32[1] = timestamp;
    message.data.data32[2] = XCB_NONE;
    xcb_send_event(connection, 0, x11props::rootOf(connection, id),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    return true;
}

bool lacksCompositor()
{
    return x11props::qtConnection() && !X11CompositorWatch::instance().isRunning();
}

} // namespace brivel::X11FloatingPanel
