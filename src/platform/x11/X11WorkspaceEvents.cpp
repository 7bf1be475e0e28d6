// SPDX-License-Identifier: MIT
#include "platform/x11/X11WorkspaceEvents.h"

#include "platform/x11/X11Properties_p.h"

#include <QCoreApplication>

namespace brivel {

X11WorkspaceEvents::X11WorkspaceEvents(QObject *parent)
    : WorkspaceEvents(parent)
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection)
        return;
    // The window manager keeps these properties on the root of the screen Qt works on, the
    // first one, as the window list reads them.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    m_activeWindow = x11props::atom(connection, "_NET_ACTIVE_WINDOW");
    m_currentDesktop = x11props::atom(connection, "_NET_CURRENT_DESKTOP");
    m_stacking = x11props::atom(connection, "_NET_CLIENT_LIST_STACKING");

    x11props::widenEventMask(connection, m_root, XCB_EVENT_MASK_PROPERTY_CHANGE);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_isFiltering = true;
}

X11WorkspaceEvents::~X11WorkspaceEvents()
{
    if (m_isFiltering && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11WorkspaceEvents::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (notify->window != m_root || notify->atom == XCB_ATOM_NONE)
        return false;
    if (notify->atom == m_activeWindow || notify->atom == m_currentDesktop
        || notify->atom == m_stacking)
        Q_EMIT changed();
    // Qt reads root property changes of its own (work areas, settings): never swallow one.
    return false;
}

} // namespace brivel
