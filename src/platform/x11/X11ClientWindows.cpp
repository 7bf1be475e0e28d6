// SPDX-License-Identifier: MIT
#include "platform/x11/X11ClientWindows.h"

#include "platform/x11/X11Properties_p.h"

#include <QCoreApplication>
#include <QScreen>

namespace brivel {

namespace {

constexpr uint32_t kClientSourcePager = 2; // EWMH source indication: honoured without focus checks
constexpr uint32_t kClientIconicState = 3; // ICCCM IconicState

// A title is another program's data: read at most this many bytes of it.
constexpr uint32_t kMaximumTitleWords = 1024;

QString clientTitleFrom(xcb_get_property_reply_t *reply, bool isUtf8)
{
    if (!reply || reply->format != 8)
        return {};
    const auto *data = static_cast<const char *>(xcb_get_property_value(reply));
    const int length = xcb_get_property_value_length(reply);
    return isUtf8 ? QString::fromUtf8(data, length) : QString::fromLatin1(data, length);
}

} // namespace

X11ClientWindows::X11ClientWindows(QObject *parent)
    : ClientWindows(parent)
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection || xcb_connection_has_error(connection))
        return;
    // Qt drives the default screen of $DISPLAY; the window manager's lists are on its root.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    m_atoms.clientList = x11props::atom(connection, "_NET_CLIENT_LIST");
    m_atoms.activeWindow = x11props::atom(connection, "_NET_ACTIVE_WINDOW");
    m_atoms.closeWindow = x11props::atom(connection, "_NET_CLOSE_WINDOW");
    m_atoms.pid = x11props::atom(connection, "_NET_WM_PID");
    m_atoms.state = x11props::atom(connection, "_NET_WM_STATE");
    m_atoms.stateHidden = x11props::atom(connection, "_NET_WM_STATE_HIDDEN");
    m_atoms.wmState = x11props::atom(connection, "WM_STATE");
    m_atoms.name = x11props::atom(connection, "_NET_WM_NAME");
    m_atoms.utf8 = x11props::atom(connection, "UTF8_STRING");

    x11props::widenEventMask(connection, m_root, XCB_EVENT_MASK_PROPERTY_CHANGE);
    watchClients(clientList());
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_isFiltering = true;
}

X11ClientWindows::~X11ClientWindows()
{
    if (m_isFiltering && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11ClientWindows::isAvailable() const
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection || !m_root || xcb_connection_has_error(connection))
        return false;
    if (m_isListed)
        return *m_isListed;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, m_root, m_atoms.clientList, XCB_ATOM_WINDOW, 0, 0),
        nullptr);
    const bool listed = reply && reply->type == XCB_ATOM_WINDOW;
    std::free(reply);
    // The filter hears the list change (a window manager starting or leaving) and asks again.
    if (m_isFiltering)
        m_isListed = listed;
    return listed;
}

QList<quint32> X11ClientWindows::clientList() const
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection || !m_root)
        return {};
    const std::vector<uint32_t> items = x11props::cardinals(connection, m_root, m_atoms.clientList,
                                                            XCB_ATOM_WINDOW);
    return QList<quint32>(items.begin(), items.end());
}

struct X11ClientWindows::Asked
{
    quint32 xid = 0;
    xcb_get_property_cookie_t pid, state, wmState, netName, name;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t origin;
};

QList<ClientWindow> X11ClientWindows::clients()
{
    const QList<quint32> xids = clientList();
    std::vector<Asked> asked;
    asked.reserve(xids.size());
    for (const quint32 xid : xids) {
        if (xid)
            asked.push_back(ask(xid));
    }
    QList<ClientWindow> windows;
    for (const Asked &client : asked) {
        if (std::optional<ClientWindow> window = answer(client))
            windows.append(*window);
    }
    // Clients that appeared since the last root change are watched from now on.
    watchClients(xids);
    return windows;
}

std::optional<ClientWindow> X11ClientWindows::client(quint32 xid)
{
    if (!x11props::qtConnection() || !m_root || !xid)
        return std::nullopt;
    return answer(ask(xid));
}

X11ClientWindows::Asked X11ClientWindows::ask(quint32 xid) const
{
    xcb_connection_t *connection = x11props::qtConnection();
    Asked asked;
    asked.xid = xid;
    asked.pid = xcb_get_property(connection, 0, xid, m_atoms.pid, XCB_ATOM_CARDINAL, 0, 1);
    asked.state = xcb_get_property(connection, 0, xid, m_atoms.state, XCB_ATOM_ATOM, 0, 64);
    asked.wmState = xcb_get_property(connection, 0, xid, m_atoms.wmState, m_atoms.wmState, 0, 2);
    asked.netName = xcb_get_property(connection, 0, xid, m_atoms.name, m_atoms.utf8, 0,
                                     kMaximumTitleWords);
    asked.name = xcb_get_property(connection, 0, xid, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY,
                                  0, kMaximumTitleWords);
    asked.geometry = xcb_get_geometry(connection, xid);
    asked.origin = xcb_translate_coordinates(connection, xid, m_root, 0, 0);
    return asked;
}

std::optional<ClientWindow> X11ClientWindows::answer(const Asked &asked) const
{
    xcb_connection_t *connection = x11props::qtConnection();
    ClientWindow window;
    window.xid = asked.xid;
    bool exists = false;
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, asked.pid, nullptr)) {
        exists = true;
        if (reply->type == XCB_ATOM_CARDINAL && reply->format == 32
            && xcb_get_property_value_length(reply) >= 4)
            window.processIdentifier = qint32(
                *static_cast<const uint32_t *>(xcb_get_property_value(reply)));
        std::free(reply);
    }
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, asked.state,
                                                                 nullptr)) {
        if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto *atoms = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / 4;
            for (int i = 0; i < count; ++i)
                window.isHidden = window.isHidden || atoms[i] == m_atoms.stateHidden;
        }
        std::free(reply);
    }
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, asked.wmState,
                                                                 nullptr)) {
        if (reply->type == m_atoms.wmState && reply->format == 32
            && xcb_get_property_value_length(reply) >= 4)
            window.isHidden = window.isHidden
                              || *static_cast<const uint32_t *>(xcb_get_property_value(reply))
                                     == kClientIconicState;
        std::free(reply);
    }
    xcb_get_property_reply_t *netName = xcb_get_property_reply(connection, asked.netName, nullptr);
    xcb_get_property_reply_t *name = xcb_get_property_reply(connection, asked.name, nullptr);
    window.title = clientTitleFrom(netName, true);
    if (window.title.isEmpty() && name)
        window.title = clientTitleFrom(name, name->type == m_atoms.utf8);
    std::free(netName);
    std::free(name);

    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(connection, asked.geometry,
                                                                nullptr);
    xcb_translate_coordinates_reply_t *origin = xcb_translate_coordinates_reply(
        connection, asked.origin, nullptr);
    if (geometry && origin) {
        // X lengths are device pixels; the rest of the app measures in points.
        const qreal ratio = qGuiApp->primaryScreen() ? qGuiApp->primaryScreen()->devicePixelRatio()
                                                     : 1.0;
        window.frame = QRectF(origin->dst_x / ratio, origin->dst_y / ratio, geometry->width / ratio,
                              geometry->height / ratio);
    }
    std::free(geometry);
    std::free(origin);
    if (!exists)
        return std::nullopt;
    return window;
}

bool X11ClientWindows::activate(quint32 xid)
{
    if (!isAvailable() || !xid)
        return false;
    sendToRoot(xid, m_atoms.activeWindow, kClientSourcePager, XCB_CURRENT_TIME);
    return true;
}

bool X11ClientWindows::close(quint32 xid)
{
    if (!isAvailable() || !xid)
        return false;
    sendToRoot(xid, m_atoms.closeWindow, XCB_CURRENT_TIME, kClientSourcePager);
    return true;
}

void X11ClientWindows::sendToRoot(quint32 window, quint32 type, quint32 first, quint32 second) const
{
    xcb_connection_t *connection = x11props::qtConnection();
    x11props::sendToRoot(connection, m_root, window, type, first, second);
    xcb_flush(connection);
}

void X11ClientWindows::watchClients(const QList<quint32> &xids)
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection)
        return;
    // Another client's window: our connection's mask on it is ours alone, Qt selects nothing
    // there. Our own windows already report to Qt, whose masks must stay as they are.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const qint32 ownPid = qint32(QCoreApplication::applicationPid());
    std::vector<std::pair<quint32, xcb_get_property_cookie_t>> asked;
    for (const quint32 xid : xids) {
        if (!m_watched.contains(xid))
            asked.emplace_back(
                xid, x11props::askCardinals(connection, xid, m_atoms.pid, XCB_ATOM_CARDINAL));
    }
    for (const auto &[xid, pidCookie] : asked) {
        const std::vector<uint32_t> pid = x11props::cardinalsReply(connection, pidCookie,
                                                                   XCB_ATOM_CARDINAL);
        if (!pid.empty() && qint32(pid.front()) == ownPid)
            continue;
        // The window may be gone already; its error is dropped rather than logged by Qt.
        const xcb_void_cookie_t cookie = xcb_change_window_attributes_checked(
            connection, xid, XCB_CW_EVENT_MASK, &mask);
        xcb_discard_reply(connection, cookie.sequence);
        m_watched.insert(xid);
    }
    xcb_flush(connection);
}

bool X11ClientWindows::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const uint8_t type = event->response_type & ~0x80;
    if (type == XCB_DESTROY_NOTIFY) {
        const auto *notify = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
        if (m_watched.remove(notify->window))
            Q_EMIT windowDestroyed(notify->window);
        return false;
    }
    if (type != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (notify->window == m_root) {
        if (notify->atom == m_atoms.clientList) {
            m_isListed.reset();
            watchClients(clientList());
        } else if (notify->atom == m_atoms.activeWindow) {
            xcb_connection_t *connection = x11props::qtConnection();
            const std::vector<uint32_t> active = x11props::cardinals(
                connection, m_root, m_atoms.activeWindow, XCB_ATOM_WINDOW);
            Q_EMIT activeWindowChanged(active.empty() ? 0 : active.front());
        }
        // Qt reads root property changes of its own: never swallow one.
        return false;
    }
    if (m_watched.contains(notify->window)
        && (notify->atom == m_atoms.state || notify->atom == m_atoms.wmState))
        Q_EMIT stateChanged(notify->window);
    return false;
}

} // namespace brivel
