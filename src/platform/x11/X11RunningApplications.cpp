// SPDX-License-Identifier: MIT
#include "platform/x11/X11RunningApplications.h"

#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/Workspace.h"
#include "platform/x11/X11Properties_p.h"
#include "platform/x11/X11WorkspaceEvents.h"

#include <QFileInfo>
#include <QHash>

#include <optional>

#include <algorithm>

namespace brivel {

namespace {

xcb_get_property_cookie_t askWindowClass(xcb_connection_t *connection, xcb_window_t window)
{
    return xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
}

// The class part of WM_CLASS (its second string), else its instance part.
QString windowClassFrom(xcb_connection_t *connection, xcb_get_property_cookie_t asked)
{
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, asked, &error);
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
    std::free(error);
    return windowClass;
}

struct RunningClient
{
    qint32 pid = 0;
    xcb_window_t window = XCB_NONE;
};

struct ClientReading
{
    QList<RunningClient> clients; // each process once, in the order of its first window
    qint32 activeProcess = 0;     // the active window's; 0 when none or it names no process
};

// The clients that count as apps and the process of the active window. Every request of a round
// is sent before any reply is read: two round trips in all, however many windows there are.
ClientReading readClients(xcb_connection_t *connection)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    x11props::internAtoms(connection, {"_NET_CLIENT_LIST", "_NET_ACTIVE_WINDOW", "_NET_WM_PID",
                                       "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
                                       "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL"});
    const xcb_atom_t pidAtom = x11props::atom(connection, "_NET_WM_PID");
    const xcb_atom_t stateAtom = x11props::atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = x11props::atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t typeAtom = x11props::atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t normalType = x11props::atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL");

    const auto listCookie = x11props::askCardinals(
        connection, root, x11props::atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    const auto activeCookie = x11props::askCardinals(
        connection, root, x11props::atom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    const std::vector<uint32_t> windows = x11props::cardinalsReply(connection, listCookie,
                                                                   XCB_ATOM_WINDOW);
    const std::vector<uint32_t> active = x11props::cardinalsReply(connection, activeCookie,
                                                                  XCB_ATOM_WINDOW);

    struct Asked
    {
        xcb_window_t window;
        xcb_get_property_cookie_t pid, states, types;
    };
    std::vector<Asked> asked;
    asked.reserve(windows.size());
    for (const uint32_t window : windows) {
        const auto property = [&](xcb_atom_t name, xcb_atom_t type) {
            return x11props::askCardinals(connection, window, name, type);
        };
        asked.push_back({window, property(pidAtom, XCB_ATOM_CARDINAL),
                         property(stateAtom, XCB_ATOM_ATOM), property(typeAtom, XCB_ATOM_ATOM)});
    }
    const bool hasActive = !active.empty() && active.front() != XCB_NONE;
    const auto activePidCookie = hasActive ? x11props::askCardinals(connection, active.front(),
                                                                    pidAtom, XCB_ATOM_CARDINAL)
                                           : xcb_get_property_cookie_t{};

    ClientReading reading;
    for (const Asked &client : asked) {
        const std::vector<uint32_t> pid = x11props::cardinalsReply(connection, client.pid,
                                                                   XCB_ATOM_CARDINAL);
        const std::vector<uint32_t> states = x11props::cardinalsReply(connection, client.states,
                                                                      XCB_ATOM_ATOM);
        // No type reads as normal; docks, dialogs, utilities and the like are no app's window.
        const std::vector<uint32_t> types = x11props::cardinalsReply(connection, client.types,
                                                                     XCB_ATOM_ATOM);
        if (pid.empty() || pid.front() == 0
            || std::find(states.begin(), states.end(), skipTaskbar) != states.end()
            || (!types.empty() && types.front() != normalType))
            continue;
        const qint32 processIdentifier = qint32(pid.front());
        const auto isKnown = [&](const RunningClient &known) {
            return known.pid == processIdentifier;
        };
        if (std::none_of(reading.clients.begin(), reading.clients.end(), isKnown))
            reading.clients.append({processIdentifier, client.window});
    }
    if (hasActive) {
        const std::vector<uint32_t> pid = x11props::cardinalsReply(connection, activePidCookie,
                                                                   XCB_ATOM_CARDINAL);
        reading.activeProcess = pid.empty() ? 0 : qint32(pid.front());
    }
    return reading;
}

RunningApplication describedApplication(const RunningClient &client, const QString &windowClass,
                                        const std::optional<DesktopEntry> &folderHandler)
{
    RunningApplication application;
    application.processIdentifier = client.pid;
    const QString executable =
        QFileInfo(QStringLiteral("/proc/%1/exe").arg(client.pid)).symLinkTarget();
    // The program that opens folders is the file manager the Files tile launches: its windows
    // are that tile's, whichever of its entries (a "Computer" place, a browser) names it too.
    if (folderHandler && !folderHandler->program.isEmpty()
        && QFileInfo(executable).fileName() == folderHandler->program) {
        application.bundlePath = Workspace::fileManagerBundlePath();
        application.bundleIdentifier = QStringLiteral("com.apple.finder");
        application.localizedName = QStringLiteral("Files");
        return application;
    }
    if (const std::optional<DesktopEntry> entry = DesktopEntry::forWindow(windowClass,
                                                                          executable)) {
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
    : RunningApplicationSource(parent)
    , m_events(new X11WorkspaceEvents(this))
{
    // A window mapped or raised changes the stacking and the active window in one burst of
    // events, handled in one turn: reading the clients once after it, not at each, keeps the
    // round trips of the reading out of that turn.
    m_pendingRefresh.setSingleShot(true);
    m_pendingRefresh.setInterval(0);
    connect(&m_pendingRefresh, &QTimer::timeout, this, &X11RunningApplications::refresh);
    connect(m_events, &WorkspaceEvents::changed, &m_pendingRefresh, qOverload<>(&QTimer::start));
    refresh();
}

X11RunningApplications::~X11RunningApplications() = default;

void X11RunningApplications::refresh()
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection)
        return;
    const ClientReading reading = readClients(connection);
    const auto knownApplication = [this](qint32 pid) {
        return std::find_if(m_running.cbegin(), m_running.cend(),
                            [pid](const auto &app) { return app.processIdentifier == pid; });
    };
    // The entry is looked up once per process, not at every stacking change; the window classes
    // of all new processes are asked for together.
    QHash<qint32, xcb_get_property_cookie_t> classes;
    for (const RunningClient &client : reading.clients) {
        if (knownApplication(client.pid) == m_running.cend())
            classes.insert(client.pid, askWindowClass(connection, client.window));
    }
    QList<RunningApplication> running;
    QList<RunningApplication> launched;
    const std::optional<DesktopEntry> folderHandler =
        classes.isEmpty() ? std::nullopt
                          : DesktopEntry::defaultFor(QStringLiteral("inode/directory"));
    for (const RunningClient &client : reading.clients) {
        if (const auto known = knownApplication(client.pid); known != m_running.cend()) {
            running.append(*known);
        } else {
            running.append(describedApplication(
                client, windowClassFrom(connection, classes.value(client.pid)), folderHandler));
            launched.append(running.last());
        }
    }
    // The app that held the active window, looked up before the list is replaced: it may be
    // the one that just terminated.
    std::optional<RunningApplication> deactivated;
    if (reading.activeProcess != m_activeProcess) {
        if (const auto previous = knownApplication(m_activeProcess); previous != m_running.cend())
            deactivated = *previous;
        m_activeProcess = reading.activeProcess;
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
