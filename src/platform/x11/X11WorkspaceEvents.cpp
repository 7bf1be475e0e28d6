// SPDX-License-Identifier: MIT
#include "platform/x11/X11WorkspaceEvents.h"

#include "platform/x11/X11Properties_p.h"

#include <QCoreApplication>

namespace brivel {

X11WorkspaceEvents::X11WorkspaceEvents(Watching watching, QObject *parent)
    : WorkspaceEvents(parent)
    , m_watchesFrames(watching == Watching::Frames)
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

    // The filter goes in first, so no event of the wider mask reaches Qt unfiltered.
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_isFiltering = true;
    x11props::widenEventMask(connection, m_root,
                             XCB_EVENT_MASK_PROPERTY_CHANGE
                                 | (m_watchesFrames ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY : 0));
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
    if (m_watchesFrames && isFrameChange(event)) {
        Q_EMIT changed();
        // Qt never asked for these; a configure event on the root makes it read every screen.
        return (event->response_type & ~0x80) == XCB_CONFIGURE_NOTIFY;
    }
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

bool X11WorkspaceEvents::isFrameChange(const void *message) const
{
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & ~0x80) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto *notify = static_cast<const xcb_configure_notify_event_t *>(message);
        return notify->event == m_root && notify->window != m_root;
    }
    case XCB_MAP_NOTIFY: {
        const auto *notify = static_cast<const xcb_map_notify_event_t *>(message);
        return notify->event == m_root && notify->window != m_root;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto *notify = static_cast<const xcb_unmap_notify_event_t *>(message);
        return notify->event == m_root && notify->window != m_root;
    }
    default:
        return false;
    }
}

} // namespace brivel
