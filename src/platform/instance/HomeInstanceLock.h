// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// One Brivel per home: a lock on "instance.lock" in the home's data folder
/// ($XDG_DATA_HOME/Brivel), which every session of the user shares whatever its runtime folder or
/// display, as they share the records of what Brivel hid. It is the system's advisory lock on the
/// open file, so it goes with its holder however that ends (a kill, a crash) and is never stale.
/// Any thread; not copyable.
class HomeInstanceLock
{
public:
    explicit HomeInstanceLock(QString path = defaultPath());
    ~HomeInstanceLock();
    HomeInstanceLock(const HomeInstanceLock &) = delete;
    HomeInstanceLock &operator=(const HomeInstanceLock &) = delete;

    /// Takes the lock for the life of this object; false when another process holds it. Where
    /// the file cannot be made (a home that is read-only) nothing can be told, and it answers
    /// true.
    bool tryLock();
    bool isLocked() const { return m_fd >= 0; }
    /// True when another process holds the lock (without taking it).
    bool isHeldElsewhere() const;
    const QString &path() const { return m_path; }

    /// "$XDG_DATA_HOME/Brivel/instance.lock".
    static QString defaultPath();

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace brivel
