// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace brivel::test {

/// A dbus-daemon of the test's own, so that a test can send and receive on a bus nobody else
/// uses. `services` maps a bus name to the program the bus would start for it (a service file
/// each). Connections made with `connect` are closed and the daemon stopped on destruction.
class PrivateSessionBus
{
public:
    PrivateSessionBus() = default;
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    /// Starts the daemon; empty on success, else why it could not start (a test skips or fails
    /// on it). Without dbus-daemon installed the reason starts with "dbus-daemon is not installed".
    QString start(const QMap<QString, QString> &services = {});
    /// A new connection to the bus, named after `name` and this bus.
    QDBusConnection connect(const QString &name);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
    int m_serial = 0;
};

} // namespace brivel::test
