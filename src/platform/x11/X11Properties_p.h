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
#include <initializer_list>
#include <utility>
#include <vector>

#include <xcb/xcb.h>

namespace brivel::x11props {

/// Qt's own connection to the X server; none when the app does not run on X11.
inline xcb_connection_t *qtConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

namespace detail {
inline QMutex &knownAtomsLock()
{
    static QMutex lock;
    return lock;
}
inline QHash<QByteArray, xcb_atom_t> &knownAtoms()
{
    static QHash<QByteArray, xcb_atom_t> known;
    return known;
}
} // namespace detail

/// The atom named `name` on `connection`'s server. On Qt's own connection each name is asked for
/// once: an atom never changes while the server runs, and every round trip waits behind whatever
/// the server is still doing for this client, such as copying a window's large first frame.
inline xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const bool remembered = connection && connection == qtConnection();
    if (remembered) {
        const QMutexLocker locker(&detail::knownAtomsLock());
        if (const auto it = detail::knownAtoms().constFind(QByteArray(name));
            it != detail::knownAtoms().constEnd())
            return it.value();
    }
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    if (remembered && atom != XCB_ATOM_NONE) {
        const QMutexLocker locker(&detail::knownAtomsLock());
        detail::knownAtoms().insert(QByteArray(name), atom);
    }
    return atom;
}

/// Asks Qt's connection for every atom of `names` not known yet, all in one round trip, so that
/// the atom() calls of a reading that follows are answered from memory.
inline void internAtoms(xcb_connection_t *connection, std::initializer_list<const char *> names)
{
    if (!connection || connection != qtConnection())
        return;
    std::vector<std::pair<const char *, xcb_intern_atom_cookie_t>> asked;
    {
        const QMutexLocker locker(&detail::knownAtomsLock());
        for (const char *name : names) {
            if (!detail::knownAtoms().contains(QByteArray(name)))
                asked.emplace_back(
                    name, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name));
        }
    }
    for (const auto &[name, cookie] : asked) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        if (reply && reply->atom != XCB_ATOM_NONE) {
            const QMutexLocker locker(&detail::knownAtomsLock());
            detail::knownAtoms().insert(QByteArray(name), reply->atom);
        }
        std::free(reply);
    }
}

/// The reply to a property request sent earlier: sending every request a reading needs before
/// waiting on any reply costs one round trip for all of them, where asking one at a time costs
/// one each, each waiting behind whatever the server is busy with (a compositor's painting, say).
/// The 32-bit items of the property when it has `type`; empty when missing, of another type, or
/// when the window is gone (that error is dropped here rather than logged by Qt as a fault).
inline std::vector<uint32_t> cardinalsReply(xcb_connection_t *connection,
                                            xcb_get_property_cookie_t cookie, xcb_atom_t type)
{
    std::vector<uint32_t> values;
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, &error);
    if (reply && reply->type == type && reply->format == 32) {
        const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    std::free(error);
    return values;
}

inline xcb_get_property_cookie_t askCardinals(xcb_connection_t *connection, xcb_window_t window,
                                              xcb_atom_t property, xcb_atom_t type)
{
    return xcb_get_property(connection, 0, window, property, type, 0, 4096);
}

/// The 32-bit items of `window`'s `property` of `type`; empty when missing or of another type.
inline std::vector<uint32_t> cardinals(xcb_connection_t *connection, xcb_window_t window,
                                       xcb_atom_t property, xcb_atom_t type)
{
    return cardinalsReply(connection, askCardinals(connection, window, property, type), type);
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
    xcb_get_geometry_reply_t *reply = xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, window), nullptr);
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
