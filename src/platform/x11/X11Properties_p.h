// SPDX-License-Identifier: MIT
#pragma once

// xcb plumbing shared by the x11 helpers. Include only from files kept out of unity batches.

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <xcb/xcb.h>

namespace brivel::x11props {

/// Qt's own connection to the X server; none when the app does not run on X11.
inline xcb_connection_t *qtConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

/// The atom named `name` on `connection`'s server. On Qt's own connection each name is asked for
/// once: an atom never changes while the server runs, and every round trip waits behind whatever
/// the server is still doing for this client, such as copying a window's large first frame.
inline xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    static QMutex knownLock;
    static QHash<QByteArray, xcb_atom_t> known;
    const bool remembered = connection && connection == qtConnection();
    if (remembered) {
        const QMutexLocker locker(&knownLock);
        if (const auto it = known.constFind(QByteArray(name)); it != known.constEnd())
            return it.value();
    }
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    if (remembered && atom != XCB_ATOM_NONE) {
        const QMutexLocker locker(&knownLock);
        known.insert(QByteArray(name), atom);
    }
    return atom;
}

/// The 32-bit items of `window`'s `property` of `type`; empty when missing or of another type.
inline std::vector<uint32_t> cardinals(xcb_connection_t *connection, xcb_window_t window,
                                       xcb_atom_t property, xcb_atom_t type)
{
    std::vector<uint32_t> values;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 4096), nullptr);
    if (reply && reply->type == type && reply->format == 32) {
        const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

/// Adds `events` to what this connection selects on `window`. An event mask belongs to the
/// connection: setting it outright would replace what Qt selected there for itself (screen and
/// settings changes on the root), so the current mask is widened instead.
inline void widenEventMask(xcb_connection_t *connection, xcb_window_t window, uint32_t events)
{
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const uint32_t current = attributes ? attributes->your_event_mask : 0;
    std::free(attributes);
    if ((current & events) != events) {
        const uint32_t mask = current | events;
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
}

/// The root window of the screen that holds `window`.
inline xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t *reply
        = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const xcb_window_t root = reply ? reply->root : xcb_window_t(XCB_NONE);
    std::free(reply);
    return root;
}

/// A client message to the window manager about `window`, sent to `root` the way EWMH and ICCCM
/// ask for: `first` and `second` are the message's first two data words. Not flushed.
inline void sendToRoot(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window,
                       xcb_atom_t type, uint32_t first, uint32_t second = 0)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    message.data.data32[0] = first;
    message.data.data32[1] = second;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
}

} // namespace brivel::x11props
