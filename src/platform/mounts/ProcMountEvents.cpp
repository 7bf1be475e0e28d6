// SPDX-License-Identifier: MIT
#include "platform/mounts/ProcMountEvents.h"

#include "platform/PlatformLogging.h"

#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace brivel {

ProcMountEvents::ProcMountEvents(const QString &mountTable, QObject *parent)
    : MountEvents(parent)
{
    m_fd = ::open(QFile::encodeName(mountTable).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        qCWarning(lcPlatform, "Cannot watch the mount table %s", qUtf8Printable(mountTable));
        return;
    }
    // The table never becomes readable in the poll sense; a changed table shows as an
    // exceptional condition, which the kernel clears once it has been reported.
    m_notifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &MountEvents::mountsChanged);
}

ProcMountEvents::~ProcMountEvents()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace brivel
