// SPDX-License-Identifier: MIT
#pragma once

#include "platform/workspace/RunningApplicationSource.h"

#include <QHash>
#include <QTimer>

namespace brivel {

class X11WorkspaceEvents;

/// The running applications of an EWMH window manager: the processes (`_NET_WM_PID`) of the
/// managed normal clients of `_NET_CLIENT_LIST` that are not `_NET_WM_STATE_SKIP_TASKBAR`, in
/// the order of their first window; a client without a pid is ignored. Each one's desktop entry
/// is found by `DesktopEntry::forWindow` from its WM_CLASS and `/proc/<pid>/exe`; its name is
/// the entry's, else the window class. A process's first window reports one finished launch,
/// its last window gone its termination: the desktop has no notice before a launch. An app is
/// deactivated when `_NET_ACTIVE_WINDOW` moves from one of its windows to another process's
/// window or to none. Read again after a change of the window stacking or the active window,
/// once for all the changes the window manager reports together. Empty off X11. Main thread.
class X11RunningApplications final : public RunningApplicationSource
{
    Q_OBJECT
public:
    explicit X11RunningApplications(QObject *parent = nullptr);
    ~X11RunningApplications() override;

    QList<RunningApplication> runningApplications() const override { return m_running; }

    /// Reads the client list now and reports what changed.
    void refresh();

private:
    X11WorkspaceEvents *m_events;
    QTimer m_pendingRefresh;
    QList<RunningApplication> m_running;
    qint32 m_activeProcess = 0; // the pid of the active window; 0 for none or no pid
};

} // namespace brivel
