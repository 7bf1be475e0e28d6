// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

#include <optional>

namespace brivel {

/// A top-level window the window manager manages.
struct ClientWindow
{
    quint32 xid = 0;
    qint32 processIdentifier = 0; // 0 when the window names no process
    QString title;                // "" when it has none
    bool isHidden = false;        // minimized (iconified)
    QRectF frame;                 // global, top-left origin, in points

    friend bool operator==(const ClientWindow &, const ClientWindow &) = default;
};

/// The window manager's client windows: listing them, asking it to activate or close one, and
/// hearing when one's state changes, one is destroyed or another becomes active. Signals come
/// only while `isAvailable`. Main thread.
class ClientWindows : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Whether a window manager that lists its clients runs on the display.
    virtual bool isAvailable() const = 0;
    /// The clients in the window manager's list order.
    virtual QList<ClientWindow> clients() = 0;
    /// One client as it is now; none when the window is gone.
    virtual std::optional<ClientWindow> client(quint32 xid) = 0;
    /// Asks the window manager to show and activate `xid` (un-minimizing it); false when the
    /// request could not be sent.
    virtual bool activate(quint32 xid) = 0;
    /// Asks the window manager to close `xid` politely; false when it could not be asked.
    virtual bool close(quint32 xid) = 0;

Q_SIGNALS:
    /// A client's minimized state (or another state) may have changed.
    void stateChanged(quint32 xid);
    /// A client window was destroyed.
    void windowDestroyed(quint32 xid);
    /// Another window became the active one; 0 when none is.
    void activeWindowChanged(quint32 xid);
};

} // namespace brivel
