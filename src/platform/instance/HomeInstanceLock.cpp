// SPDX-License-Identifier: MIT
#include "platform/instance/HomeInstanceLock.h"

#include "platform/PlatformLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace brivel {

HomeInstanceLock::HomeInstanceLock(QString path)
    : m_path(std::move(path))
{
}

HomeInstanceLock::~HomeInstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // lets the lock go
}

QString HomeInstanceLock::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Brivel/instance.lock");
}

bool HomeInstanceLock::tryLock()
{
    if (m_fd >= 0)
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                          0600);
    if (fd < 0) {
        qCWarning(lcPlatform, "cannot open the instance lock: %s", std::strerror(errno));
        return true;
    }
    // A restore helper looking whether the app runs holds the lock for a moment; a start at that
    // very moment waits it out.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            qCWarning(lcPlatform, "cannot take the instance lock: %s", std::strerror(errno));
            ::close(fd);
            return true;
        }
        QThread::msleep(20);
    }
    ::close(fd);
    return false;
}

bool HomeInstanceLock::isHeldElsewhere() const
{
    if (m_fd >= 0)
        return false;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false; // no file: nobody ever took it
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace brivel
