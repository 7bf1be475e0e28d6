// SPDX-License-Identifier: MIT
#include "platform/x11/X11CompositorWatch.h"

#include "platform/x11/X11Properties_p.h"

#include <QCoreApplication>

#include <xcb/xfixes.h>

namespace brivel {

X11CompositorWatch &X11CompositorWatch::instance()
{
    // Parented to nothing and never deleted: windows ask it until the very end, after the
    // application object is gone too.
    static X11CompositorWatch *watch = new X11CompositorWatch;
    return *watch;
}

X11CompositorWatch::X11CompositorWatch()
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection)
        return;
    // Monitors of one desktop are outputs of X screen 0 (RandR); separate X screens per monitor
    // are not supported.
    m_selection = x11props::atom(connection, "_NET_WM_CM_S0");
    if (m_selection == XCB_ATOM_NONE)
        return;
    m_running = readRunning();
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return;
    // Qt has agreed on the XFixes version for its connection already; the events come to it and
    // through its native event filters.
    m_selectionNotifyEvent = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_xfixes_select_selection_input(connection, root, m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11CompositorWatch::~X11CompositorWatch() = default;

bool X11CompositorWatch::readRunning() const
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection || m_selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, m_selection), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

bool X11CompositorWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_selectionNotifyEvent < 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7F) != m_selectionNotifyEvent)
        return false;
    const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
    if (notify->selection != m_selection)
        return false;
    const bool running = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
                         && notify->owner != XCB_NONE;
    if (running != m_running) {
        m_running = running;
        Q_EMIT runningChanged(running);
    }
    // Qt follows the same selection for itself.
    return false;
}

} // namespace brivel
