// SPDX-License-Identifier: MIT
#include "support/ThrowawayKeyring.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include <libsecret/secret.h>

namespace brivel::test {

namespace {
const QString secretsName = QStringLiteral("org.freedesktop.secrets");
}

ThrowawayKeyring::~ThrowawayKeyring()
{
    // libsecret keeps the service it first reached; the next test's keyring is another daemon.
    secret_service_disconnect();
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000))
        m_daemon.kill();
    m_daemon.waitForFinished(5000);
}

QString ThrowawayKeyring::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QStringLiteral("no session bus");
    if (bus.interface()->isServiceRegistered(secretsName))
        return QStringLiteral("the session bus already has a Secret Service; not touching it");
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (daemon.isEmpty())
        return QStringLiteral("gnome-keyring-daemon is not installed");
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(daemon, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                            QStringLiteral("--components=secrets")});
    if (!m_daemon.waitForStarted(5000))
        return QStringLiteral("gnome-keyring-daemon did not start");
    // gnome-keyring creates no login keyring for an empty password, and without a default
    // collection the first store would wait on a prompt; so a throwaway password.
    m_daemon.write("brivel-test");
    m_daemon.waitForBytesWritten(5000); // no event loop may run yet to flush it
    m_daemon.closeWriteChannel();
    const QDeadlineTimer deadline(10000);
    while (!bus.interface()->isServiceRegistered(secretsName)) {
        if (deadline.hasExpired() || m_daemon.state() == QProcess::NotRunning)
            return QStringLiteral("gnome-keyring-daemon did not take the Secret Service name");
        QThread::msleep(50); // polled: no event loop may run yet
    }
    QDBusInterface service(secretsName, QStringLiteral("/org/freedesktop/secrets"),
                           QStringLiteral("org.freedesktop.Secret.Service"), bus);
    const QDBusReply<QDBusObjectPath> alias = service.call(QStringLiteral("ReadAlias"),
                                                           QStringLiteral("default"));
    if (!alias.isValid() || alias.value().path() == QLatin1String("/"))
        return QStringLiteral(
            "the keyring has no default collection; a store would wait on a prompt");
    return {};
}

} // namespace brivel::test
