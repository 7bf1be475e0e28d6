// SPDX-License-Identifier: MIT
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace brivel {

/// "Is the app already running": a lock file in $XDG_RUNTIME_DIR (the temp folder when unset).
/// A lock left behind by a crashed process is taken over, since QLockFile checks the owner's pid.
class SingleInstanceLock
{
public:
    explicit SingleInstanceLock(const QString &name = QStringLiteral("com.quillforge.brivel"));
    ~SingleInstanceLock();

    /// Takes the lock for the life of this object; false when another live process holds it.
    bool tryLock();
    bool isLocked() const;
    /// True when some live process holds the lock (without taking it).
    bool isHeldElsewhere() const;
    QString path() const { return m_path; }

    static QString defaultPath(const QString &name);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace brivel
