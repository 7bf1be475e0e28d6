// SPDX-License-Identifier: MIT
#include "platform/x11/X11WindowType.h"

#include "platform/x11/X11FloatingPanel.h"
#include "platform/x11/X11Properties_p.h"

#include <QWindow>

#include <algorithm>
#include <chrono>
#include <thread>

namespace brivel::X11WindowType {

namespace {

bool setExactType(QWindow &window, const char *typeName)
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection)
        return false;
    const xcb_atom_t type = x11props::atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t value = x11props::atom(connection, typeName);
    if (type == XCB_ATOM_NONE || value == XCB_ATOM_NONE)
        return false;
    // Qt's own list for a frameless window (a KDE override type, then normal) would let window
    // managers that know neither treat the window as an ordinary one that takes the focus.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), type,
                        XCB_ATOM_ATOM, 32, 1, &value);
    xcb_flush(connection);
    return true;
}

bool isMapped(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return mapped;
}

/// Waits (a fifth of a second at most) until the window manager has let go of `window` after an
/// unmap. It clears the EWMH states when it gets round to the withdrawal, which would wipe what
/// is written for the next show in between.
void waitUntilWithdrawn(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_atom_t wmState = x11props::atom(connection, "WM_STATE");
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (isMapped(connection, window))
            return; // shown already: the states are the window manager's to change
        const std::vector<uint32_t> state = x11props::cardinals(connection, window, wmState,
                                                                wmState);
        if (state.empty() || state.front() == 0) // no WM_STATE, or WithdrawnState
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

bool setNotification(QWindow &window)
{
    return setExactType(window, "_NET_WM_WINDOW_TYPE_NOTIFICATION");
}

bool setDock(QWindow &window, bool above)
{
    if (xcb_connection_t *connection = x11props::qtConnection())
        waitUntilWithdrawn(connection, xcb_window_t(window.winId()));
    return setExactType(window, "_NET_WM_WINDOW_TYPE_DOCK")
           && X11FloatingPanel::keepOnAllDesktopsOutOfTaskbar(window) && setAbove(window, above);
}

bool setDesktop(QWindow &window)
{
    if (xcb_connection_t *connection = x11props::qtConnection())
        waitUntilWithdrawn(connection, xcb_window_t(window.winId()));
    return setExactType(window, "_NET_WM_WINDOW_TYPE_DESKTOP")
           && X11FloatingPanel::keepOnAllDesktopsOutOfTaskbar(window);
}

bool setAbove(QWindow &window, bool above)
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection)
        return false;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t stateAtom = x11props::atom(connection, "_NET_WM_STATE");
    const xcb_atom_t aboveAtom = x11props::atom(connection, "_NET_WM_STATE_ABOVE");
    const bool mapped = isMapped(connection, id);
    if (!mapped) {
        // The window manager reads the states when it takes the window on.
        std::vector<uint32_t> states = x11props::cardinals(connection, id, stateAtom,
                                                           XCB_ATOM_ATOM);
        std::erase(states, aboveAtom);
        if (above)
            states.push_back(aboveAtom);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32,
                            uint32_t(states.size()), states.data());
    }
    if (mapped || window.isVisible()) {
        // A managed window's states belong to the window manager: ask it. A window whose map is
        // still on its way may already have had its states read; the manager handles this
        // message after the map request, so the state holds either way.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = stateAtom;
        message.data.data32[0] = above ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
        message.data.data32[1] = aboveAtom;
        message.data.data32[3] = 1; // source: an application
        xcb_send_event(connection, 0, x11props::rootOf(connection, id),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&message));
    }
    xcb_flush(connection);
    return true;
}

bool setStrut(QWindow &window, const X11Strut &strut)
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection)
        return false;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t partialAtom = x11props::atom(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t plainAtom = x11props::atom(connection, "_NET_WM_STRUT");
    if (strut.isEmpty()) {
        xcb_delete_property(connection, id, partialAtom);
        xcb_delete_property(connection, id, plainAtom);
    } else {
        const uint32_t partial[12] = {strut.left,        strut.right,        strut.top,
                                      strut.bottom,      strut.leftStartY,   strut.leftEndY,
                                      strut.rightStartY, strut.rightEndY,    strut.topStartX,
                                      strut.topEndX,     strut.bottomStartX, strut.bottomEndX};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, partialAtom, XCB_ATOM_CARDINAL,
                            32, 12, partial);
        // Window managers that predate the partial form reserve the whole edge; still better
        // than covering the Dock with maximized windows.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, plainAtom, XCB_ATOM_CARDINAL, 32,
                            4, partial);
    }
    xcb_flush(connection);
    return true;
}

std::optional<X11Strut> strut(QWindow &window)
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection)
        return std::nullopt;
    const std::vector<uint32_t> values = x11props::cardinals(
        connection, xcb_window_t(window.winId()),
        x11props::atom(connection, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL);
    if (values.size() < 12)
        return std::nullopt;
    return X11Strut{values[0], values[1], values[2], values[3], values[4],  values[5],
                    values[6], values[7], values[8], values[9], values[10], values[11]};
}

} // namespace brivel::X11WindowType
