// SPDX-License-Identifier: MIT
#pragma once

#include "platform/clientwindows/ClientWindows.h"

#include <QAbstractNativeEventFilter>
#include <QSet>

#include <optional>

namespace brivel {

/// The EWMH window manager's clients (`_NET_CLIENT_LIST`) over Qt's xcb connection. A client's
/// process is its `_NET_WM_PID`, its title `_NET_WM_NAME` else `WM_NAME`, hidden =
/// `_NET_WM_STATE_HIDDEN` or ICCCM IconicState; frames exclude the window manager's decoration.
/// Activation is a `_NET_ACTIVE_WINDOW` request and closing a `_NET_CLOSE_WINDOW` request, both
/// with the pager source. Watches property and structure changes of every client (and of the
/// root, widening the mask Qt selected there) through a native event filter. Unavailable off
/// X11 or without a window manager. Main thread.
class X11ClientWindows final
    : public ClientWindows
    , public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit X11ClientWindows(QObject *parent = nullptr);
    ~X11ClientWindows() override;

    bool isAvailable() const override;
    QList<ClientWindow> clients() override;
    std::optional<ClientWindow> client(quint32 xid) override;
    bool activate(quint32 xid) override;
    bool close(quint32 xid) override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QList<quint32> clientList() const;
    /// A client's requests, sent before any reply is read: reading many clients costs one round
    /// trip for all of them.
    struct Asked;
    Asked ask(quint32 xid) const;
    std::optional<ClientWindow> answer(const Asked &asked) const;
    void watchClients(const QList<quint32> &xids);
    void sendToRoot(quint32 window, quint32 type, quint32 first, quint32 second) const;

    bool m_isFiltering = false;
    // Whether the root carries the client list, known until the list next changes.
    mutable std::optional<bool> m_isListed;
    quint32 m_root = 0;
    QSet<quint32> m_watched; // clients whose property and structure changes reach us
    struct Atoms
    {
        quint32 clientList = 0, activeWindow = 0, closeWindow = 0, pid = 0, state = 0,
                stateHidden = 0, wmState = 0, name = 0, utf8 = 0;
    } m_atoms;
};

} // namespace brivel
