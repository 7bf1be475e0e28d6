// SPDX-License-Identifier: MIT
#pragma once

#include "platform/mounts/MountEvents.h"

#include <QString>

class QSocketNotifier;

namespace brivel {

/// Mount events of a process's mount namespace, from its mount table in /proc: the kernel marks
/// the open table with an exceptional condition (POLLPRI) whenever a mount or unmount changed it.
/// A table that cannot be opened never emits (logged once). Main thread.
class ProcMountEvents final : public MountEvents
{
    Q_OBJECT
public:
    /// Watches `mountTable` ("/proc/self/mountinfo": this process's own namespace).
    explicit ProcMountEvents(const QString &mountTable = QStringLiteral("/proc/self/mountinfo"),
                             QObject *parent = nullptr);
    ~ProcMountEvents() override;

    bool isWatching() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace brivel
