// SPDX-License-Identifier: MIT
#pragma once

#include "platform/workspace/WorkspaceEvents.h"

#include <QAbstractNativeEventFilter>

namespace brivel {

/// Workspace events from the EWMH window manager: `changed` follows every change of the root
/// window's `_NET_ACTIVE_WINDOW`, `_NET_CURRENT_DESKTOP` or `_NET_CLIENT_LIST_STACKING`, read
/// through a native event filter on Qt's xcb connection. Adds property changes to the events
/// Qt's connection selects on the root and keeps the selection afterwards (Qt may rely on it
/// meanwhile). Off X11 it never emits. Main thread.
///
/// Watching `Frames` as well, it also emits for each map, unmap, move or resize of a top-level
/// window (a window manager's frame, or a client where none frames it): all that changes what
/// `X11WindowList` reads. It adds substructure events to the root's mask for that; the configure
/// events among them are its own and never reach Qt, which would read the screens again for each.
class X11WorkspaceEvents final
    : public WorkspaceEvents
    , public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    enum class Watching {
        Workspace,
        Frames
    };

    explicit X11WorkspaceEvents(QObject *parent = nullptr)
        : X11WorkspaceEvents(Watching::Workspace, parent)
    {
    }
    explicit X11WorkspaceEvents(Watching watching, QObject *parent = nullptr);
    ~X11WorkspaceEvents() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    bool isFrameChange(const void *event) const;

    bool m_isFiltering = false;
    bool m_watchesFrames = false;
    quint32 m_root = 0;
    quint32 m_activeWindow = 0; // the atoms watched; 0 when the server does not know them
    quint32 m_currentDesktop = 0;
    quint32 m_stacking = 0;
};

} // namespace brivel
