// SPDX-License-Identifier: MIT
#include "dock/services/EwmhMinimizedWindows.h"

#include "dock/services/MinimizedWindowOrder.h"
#include "platform/systemdock/SystemDockMinimizedReading.h"
#include "platform/clientwindows/ClientWindows.h"

namespace brivel {

namespace {

DockWindowEvent leavingViewOf(const ClientWindow &client)
{
    return DockWindowEvent{DockWindowEvent::LeavingView{
        VisibleWindow{EwmhMinimizedWindows::windowID(client.processIdentifier, client.xid),
                      client.processIdentifier, client.title, client.frame}}};
}

} // namespace

EwmhMinimizedWindows::EwmhMinimizedWindows(ClientWindows &windows,
                                           SystemDockMinimizedReading &systemDock, QObject *parent)
    : MinimizedWindowProviding(parent)
    , m_windows(windows)
    , m_systemDock(systemDock)
{
    connect(&m_windows, &ClientWindows::stateChanged, this, &EwmhMinimizedWindows::onStateChanged);
    connect(&m_windows, &ClientWindows::windowDestroyed, this,
            &EwmhMinimizedWindows::onWindowDestroyed);
    connect(&m_windows, &ClientWindows::activeWindowChanged, this,
            &EwmhMinimizedWindows::onActiveWindowChanged);
}

QString EwmhMinimizedWindows::windowID(qint32 processIdentifier, quint32 xid)
{
    return QString::number(processIdentifier) + u'-' + QString::number(xid);
}

bool EwmhMinimizedWindows::isTrusted() const
{
    return m_windows.isAvailable();
}

bool EwmhMinimizedWindows::requestTrust()
{
    // Nothing to grant: reading the window manager's lists needs no permission.
    return isTrusted();
}

QList<MinimizedWindow> EwmhMinimizedWindows::minimizedWindows(const QList<RunningApp> &apps)
{
    if (!isTrusted())
        return {};
    const QList<ClientWindow> clients = m_windows.clients();
    QHash<QString, quint32> byID;
    QList<MinimizedWindow> listed;
    for (const ClientWindow &client : clients) {
        m_pidByXid.insert(client.xid, client.processIdentifier);
        m_hiddenByXid.insert(client.xid, client.isHidden);
    }
    for (const RunningApp &app : apps) {
        for (const ClientWindow &client : clients) {
            if (client.processIdentifier != app.processIdentifier || !client.isHidden)
                continue;
            const QString id = windowID(client.processIdentifier, client.xid);
            byID.insert(id, client.xid);
            listed.append(MinimizedWindow{id, client.processIdentifier, app.bundlePath,
                                          client.title.isEmpty() ? app.name : client.title});
        }
    }
    m_windowsByID = byID;
    return MinimizedWindowOrder::ordered(listed, m_systemDock.minimizedTitles());
}

void EwmhMinimizedWindows::observeApps(const QList<RunningApp> &apps,
                                       std::function<void()> onChange)
{
    if (!isTrusted())
        return;
    // The latest handler wins: the Dock may have been turned off and on, and the model that
    // passed the first one may be gone while a new one waits to hear of changes.
    m_onChange = std::move(onChange);
    m_observedPids.clear();
    for (const RunningApp &app : apps)
        m_observedPids.insert(app.processIdentifier);
}

bool EwmhMinimizedWindows::restoreWindow(const MinimizedWindow &window)
{
    if (window.id.startsWith(QStringView(MinimizedWindowOrder::kSystemDockIdPrefix)))
        return m_systemDock.pressMinimized(window.title, 0);
    const auto found = m_windowsByID.constFind(window.id);
    if (found == m_windowsByID.constEnd())
        return false;
    return m_windows.activate(*found);
}

bool EwmhMinimizedWindows::closeWindow(const MinimizedWindow &window)
{
    const auto found = m_windowsByID.constFind(window.id);
    if (found == m_windowsByID.constEnd())
        return false;
    return m_windows.close(*found);
}

void EwmhMinimizedWindows::observeWindowEvents(std::function<void(const DockWindowEvent &)> handler)
{
    m_windowEvents = std::move(handler);
}

void EwmhMinimizedWindows::onStateChanged(quint32 xid)
{
    const std::optional<ClientWindow> client = m_windows.client(xid);
    if (!client)
        return;
    m_pidByXid.insert(xid, client->processIdentifier);
    const bool wasHidden = std::exchange(m_hiddenByXid[xid], client->isHidden);
    // Other state changes (maximized, above, demands attention) leave the list as it is.
    if (wasHidden == client->isHidden || !m_observedPids.contains(client->processIdentifier))
        return;
    if (client->isHidden && m_windowEvents)
        m_windowEvents(leavingViewOf(*client));
    if (m_onChange)
        m_onChange();
}

void EwmhMinimizedWindows::onWindowDestroyed(quint32 xid)
{
    m_hiddenByXid.remove(xid);
    if (m_activeXid == xid)
        m_activeXid = 0;
    const auto pid = m_pidByXid.constFind(xid);
    if (pid == m_pidByXid.constEnd())
        return;
    const qint32 processIdentifier = *pid;
    m_pidByXid.erase(pid);
    if (!m_observedPids.contains(processIdentifier))
        return;
    if (m_windowEvents)
        m_windowEvents(DockWindowEvent{DockWindowEvent::Closed{windowID(processIdentifier, xid)}});
    if (m_onChange)
        m_onChange();
}

void EwmhMinimizedWindows::onActiveWindowChanged(quint32 xid)
{
    // The window that was active leaves the user's view whether focus moved to another window
    // of its app or to another app; either way it is the one to picture. Focus changes never
    // change the list itself.
    const quint32 previous = std::exchange(m_activeXid, xid);
    if (previous && previous != xid && isTrusted())
        sendLeavingView(previous);
}

void EwmhMinimizedWindows::sendLeavingView(quint32 xid)
{
    if (!m_windowEvents)
        return;
    const std::optional<ClientWindow> client = m_windows.client(xid);
    if (!client)
        return;
    m_windowEvents(leavingViewOf(*client));
}

} // namespace brivel
