// SPDX-License-Identifier: MIT
#include "platform/x11/X11WindowType.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace brivel::X11WindowType {

namespace {

xcb_atom_t internedAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

bool setNotification(QWindow &window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t type = internedAtom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t notification = internedAtom(connection, "_NET_WM_WINDOW_TYPE_NOTIFICATION");
    if (type == XCB_ATOM_NONE || notification == XCB_ATOM_NONE)
        return false;
    // Qt's own list for a frameless window (a KDE override type, then normal) would let window
    // managers that know neither treat the pill as an ordinary window that takes the focus.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), type,
                        XCB_ATOM_ATOM, 32, 1, &notification);
    xcb_flush(connection);
    return true;
}

} // namespace brivel::X11WindowType
