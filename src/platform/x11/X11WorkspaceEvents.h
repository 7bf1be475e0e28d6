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
class X11WorkspaceEvents final : public WorkspaceEvents, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit X11WorkspaceEvents(QObject *parent = nullptr);
    ~X11WorkspaceEvents() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    bool m_isFiltering = false;
    quint32 m_root = 0;
    quint32 m_activeWindow = 0;   // the atoms watched; 0 when the server does not know them
    quint32 m_currentDesktop = 0;
    quint32 m_stacking = 0;
};

} // namespace brivel
