// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockSources.h"

#include <QHash>
#include <QSet>

namespace brivel {

class SystemDockMinimizedReading;
class ClientWindows;

/// The minimized windows of the running apps, read from the window manager's clients. An app's
/// windows are the clients carrying its process identifier; a minimized one is listed with id
/// "<pid>-<XID in decimal>" and its title, else the app's name, in the order of the system
/// Dock's row when one can be read (`MinimizedWindowOrder`). Trusted while a window manager lists
/// its clients; `requestTrust` shows nothing. Restoring activates the window, closing asks the
/// window manager to close it; both work only on windows of the last listing. While trusted and
/// observing, a watched app's window being minimized, restored or destroyed calls the change
/// handler of the latest `observeApps`; window events go to the latest `observeWindowEvents`
/// handler: `leavingView` when a window is minimized or the active window moves away from it
/// (within its app or to another app), `closed` when it is destroyed. Main thread.
class EwmhMinimizedWindows final : public MinimizedWindowProviding
{
    Q_OBJECT
public:
    /// Both must outlive the provider.
    EwmhMinimizedWindows(ClientWindows &windows, SystemDockMinimizedReading &systemDock,
                         QObject *parent = nullptr);

    bool isTrusted() const override;
    QList<MinimizedWindow> minimizedWindows(const QList<RunningApp> &apps) override;
    void observeApps(const QList<RunningApp> &apps, std::function<void()> onChange) override;
    bool restoreWindow(const MinimizedWindow &window) override;
    bool closeWindow(const MinimizedWindow &window) override;
    void observeWindowEvents(std::function<void(const DockWindowEvent &)> handler) override;
    bool requestTrust() override;

    /// "<pid>-<xid>".
    static QString windowID(qint32 processIdentifier, quint32 xid);

private:
    void onStateChanged(quint32 xid);
    void onWindowDestroyed(quint32 xid);
    void onActiveWindowChanged(quint32 xid);
    void sendLeavingView(quint32 xid);

    ClientWindows &m_windows;
    SystemDockMinimizedReading &m_systemDock;
    QHash<QString, quint32> m_windowsByID; // the last listing
    QSet<qint32> m_observedPids;
    std::function<void()> m_onChange;
    std::function<void(const DockWindowEvent &)> m_windowEvents;
    QHash<quint32, qint32> m_pidByXid;  // every client seen, for windows already destroyed
    QHash<quint32, bool> m_hiddenByXid; // the minimized state last seen of each client
    quint32 m_activeXid = 0;
};

} // namespace brivel
