// SPDX-License-Identifier: MIT
#include "platform/instance/SingleInstanceLock.h"

#include <QDir>

namespace brivel {

SingleInstanceLock::SingleInstanceLock(const QString &name)
    : m_path(defaultPath(name))
    , m_lock(std::make_unique<QLockFile>(m_path))
{
    // The lock is held for the whole run: never let it go stale while we are alive.
    m_lock->setStaleLockTime(0);
}

SingleInstanceLock::~SingleInstanceLock() = default;

QString SingleInstanceLock::defaultPath(const QString &name)
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + name + QStringLiteral(".lock");
}

bool SingleInstanceLock::tryLock()
{
    if (m_lock->isLocked())
        return true;
    if (m_lock->tryLock(0))
        return true;
    // A lock whose owner died is stale; QLockFile can tell by the pid it wrote.
    if (m_lock->error() == QLockFile::LockFailedError && m_lock->removeStaleLockFile())
        return m_lock->tryLock(0);
    return false;
}

bool SingleInstanceLock::isLocked() const
{
    return m_lock->isLocked();
}

bool SingleInstanceLock::isHeldElsewhere() const
{
    if (m_lock->isLocked())
        return false;
    QLockFile probe(m_path);
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    if (probe.error() == QLockFile::LockFailedError && probe.removeStaleLockFile())
        return false;
    return probe.error() == QLockFile::LockFailedError;
}

} // namespace brivel
