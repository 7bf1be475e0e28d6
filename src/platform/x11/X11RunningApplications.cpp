// SPDX-License-Identifier: MIT
#include "platform/x11/X11RunningApplications.h"

#include "platform/workspace/DesktopEntry.h"
#include "platform/x11/X11Properties_p.h"
#include "platform/x11/X11WorkspaceEvents.h"

#include <QFileInfo>

#include <optional>

#include <algorithm>

namespace brivel {

namespace {

// The class part of WM_CLASS (its second string), else its instance part.
QString windowClassOf(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
        nullptr);
    QString windowClass;
    if (reply && reply->type == XCB_ATOM_STRING && reply->format == 8) {
        const QByteArray bytes(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        const QList<QByteArray> parts = bytes.split('\0');
        if (parts.size() > 1 && !parts[1].isEmpty())
            windowClass = QString::fromLocal8Bit(parts[1]);
        else if (!parts.isEmpty())
            windowClass = QString::fromLocal8Bit(parts[0]);
    }
    std::free(reply);
    return windowClass;
}

struct RunningClient
{
    qint32 pid = 0;
    xcb_window_t window = XCB_NONE;
};

// The pids of the clients that count as apps, each once, in the order of its first window.
QList<RunningClient> runningClients(xcb_connection_t *connection)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::vector<uint32_t> clients
        = x11props::cardinals(connection, root, x11props::atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    const xcb_atom_t pidAtom = x11props::atom(connection, "_NET_WM_PID");
    const xcb_atom_t stateAtom = x11props::atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = x11props::atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t typeAtom = x11props::atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t normalType = x11props::atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
    QList<RunningClient> running;
    for (const uint32_t window : clients) {
        const std::vector<uint32_t> pid = x11props::cardinals(connection, window, pidAtom, XCB_ATOM_CARDINAL);
        if (pid.empty() || pid.front() == 0)
            continue;
        const std::vector<uint32_t> states = x11props::cardinals(connection, window, stateAtom, XCB_ATOM_ATOM);
        if (std::find(states.begin(), states.end(), skipTaskbar) != states.end())
            continue;
        // No type reads as normal; docks, dialogs, utilities and the like are no app's window.
        const std::vector<uint32_t> types = x11props::cardinals(connection, window, typeAtom, XCB_ATOM_ATOM);
        if (!types.empty() && types.front() != normalType)
            continue;
        const qint32 processIdentifier = qint32(pid.front());
        if (std::none_of(running.begin(), running.end(),
                         [&](const RunningClient &client) { return client.pid == processIdentifier; }))
            running.append({processIdentifier, window});
    }
    return running;
}

// The pid of the window manager's active window; 0 when there is none or it names no process.
qint32 activeWindowProcess(xcb_connection_t *connection)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::vector<uint32_t> active = x11props::cardinals(
        connection, root, x11props::atom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (active.empty() || active.front() == XCB_NONE)
        return 0;
    const std::vector<uint32_t> pid = x11props::cardinals(
        connection, active.front(), x11props::atom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
    return pid.empty() ? 0 : qint32(pid.front());
}

RunningApplication describedApplication(xcb_connection_t *connection, const RunningClient &client)
{
    RunningApplication application;
    application.processIdentifier = client.pid;
    const QString windowClass = windowClassOf(connection, client.window);
    const QString executable
        = QFileInfo(QStringLiteral("/proc/%1/exe").arg(client.pid)).symLinkTarget();
    if (const std::optional<DesktopEntry> entry = DesktopEntry::forWindow(windowClass, executable)) {
        application.bundlePath = entry->path;
        application.bundleIdentifier = entry->id;
        application.localizedName = entry->name;
    } else {
        application.localizedName = windowClass;
    }
    return application;
}

} // namespace

X11RunningApplications::X11RunningApplications(QObject *parent)
    : RunningApplicationSource(parent), m_events(new X11WorkspaceEvents(this))
{
    connect(m_events, &WorkspaceEvents::changed, this, &X11RunningApplications::refresh);
    refresh();
}

X11RunningApplications::~X11RunningApplications() = default;

void X11RunningApplications::refresh()
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection)
        return;
    const QList<RunningClient> clients = runningClients(connection);
    QList<RunningApplication> running;
    QList<RunningApplication> launched;
    for (const RunningClient &client : clients) {
        const auto known = std::find_if(m_running.cbegin(), m_running.cend(), [&](const RunningApplication &app) {
            return app.processIdentifier == client.pid;
        });
        if (known != m_running.cend()) {
            running.append(*known);
        } else {
            // The entry is looked up once per process, not at every stacking change.
            running.append(describedApplication(connection, client));
            launched.append(running.last());
        }
    }
    // The app that held the active window, looked up before the list is replaced: it may be
    // the one that just terminated.
    const qint32 activeProcess = activeWindowProcess(connection);
    std::optional<RunningApplication> deactivated;
    if (activeProcess != m_activeProcess) {
        const auto previous = std::find_if(m_running.cbegin(), m_running.cend(), [&](const RunningApplication &app) {
            return app.processIdentifier == m_activeProcess;
        });
        if (previous != m_running.cend())
            deactivated = *previous;
        m_activeProcess = activeProcess;
    }
    QList<RunningApplication> terminated;
    for (const RunningApplication &app : std::as_const(m_running)) {
        if (std::none_of(running.cbegin(), running.cend(), [&](const RunningApplication &now) {
                return now.processIdentifier == app.processIdentifier;
            })) {
            terminated.append(app);
            terminated.last().isTerminated = true;
        }
    }
    m_running = std::move(running);
    for (const RunningApplication &app : std::as_const(terminated))
        Q_EMIT didTerminate(app);
    for (const RunningApplication &app : std::as_const(launched))
        Q_EMIT didLaunch(app);
    if (deactivated)
        Q_EMIT didDeactivate(*deactivated);
}

} // namespace brivel
