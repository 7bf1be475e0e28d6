// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>

namespace brivel::test {

/// A gnome-keyring daemon of the test's own, serving the Secret Service on the session bus with
/// an unlocked throwaway login keyring kept in the current XDG_DATA_HOME. Stopped on destruction.
class ThrowawayKeyring
{
public:
    ThrowawayKeyring() = default;
    ~ThrowawayKeyring();
    ThrowawayKeyring(const ThrowawayKeyring &) = delete;
    ThrowawayKeyring &operator=(const ThrowawayKeyring &) = delete;

    /// Starts the daemon; empty once it serves a default collection, else why not (a test skips
    /// on it): no session bus, a Secret Service already on the bus (which may be the user's own
    /// keyring, never touched), gnome-keyring not installed, or a daemon that did not come up.
    QString start();

private:
    QProcess m_daemon;
};

} // namespace brivel::test
