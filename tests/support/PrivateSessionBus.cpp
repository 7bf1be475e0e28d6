// SPDX-License-Identifier: MIT
#include "support/PrivateSessionBus.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace brivel::test {

namespace {

bool writePrivateBusFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString &name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

QString PrivateSessionBus::start(const QMap<QString, QString> &services)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return QStringLiteral("dbus-daemon is not installed");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    const QString serviceFolder = m_dir.filePath(QStringLiteral("services"));
    if (!QDir().mkpath(serviceFolder))
        return QStringLiteral("no service folder");
    for (auto it = services.cbegin(); it != services.cend(); ++it) {
        const QByteArray content = "[D-BUS Service]\nName=" + it.key().toUtf8()
                                   + "\nExec=" + it.value().toUtf8() + "\n";
        if (!writePrivateBusFile(
                serviceFolder + QLatin1Char('/') + it.key() + QStringLiteral(".service"), content))
            return QStringLiteral("could not write a service file");
    }
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    const QByteArray configText = QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=%1</listen>
  <servicedir>%2</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                                      .arg(m_dir.path(), serviceFolder)
                                      .toUtf8();
    if (!writePrivateBusFile(config, configText))
        return QStringLiteral("could not write the bus configuration");

    m_daemon.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                            QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000))
        return QStringLiteral("dbus-daemon did not start");
    if (!QTest::qWaitFor([&] { return m_daemon.canReadLine(); }, 5000))
        return QStringLiteral("dbus-daemon gave no address");
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    return {};
}

QDBusConnection PrivateSessionBus::connect(const QString &name)
{
    // Qt hands out an existing connection of the same name, which may still belong to an earlier
    // test's bus while something holds it: every bus gets names of its own.
    static int s_buses = 0;
    if (m_serial == 0)
        m_serial = ++s_buses;
    const QString unique = name + QLatin1Char('-') + QString::number(m_serial);
    m_connections.append(unique);
    return QDBusConnection::connectToBus(m_address, unique);
}

} // namespace brivel::test
