// SPDX-License-Identifier: MIT
#include "platform/living/SystemLivingSignals.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace brivel {
namespace {

// A dbus-daemon of the test's own, with no service running on it. The one service it could
// start, "org.freedesktop.UPower", never comes up: a reader that lets the bus start services,
// or waits the bus's default 25 seconds for them, hangs on it.
class PrivateLivingBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(m_dir.isValid());
        const QString services = m_dir.filePath(QStringLiteral("services"));
        ASSERT_TRUE(QDir().mkpath(services));
        writeFile(services + QStringLiteral("/upower.service"),
                  "[D-BUS Service]\nName=org.freedesktop.UPower\nExec=/bin/sleep 30\n");
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        writeFile(config, QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC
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
)").arg(m_dir.path(), services).toUtf8());

        m_daemon.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_daemon.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_daemon.canReadLine(); }, 5000));
        const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        m_bus = QDBusConnection::connectToBus(address, QStringLiteral("living-private-bus"));
        ASSERT_TRUE(m_bus->isConnected()) << m_bus->lastError().message().toStdString();

        // X is asked on $DISPLAY; here nothing but the bus may answer.
        m_display = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
    }

    void TearDown() override
    {
        if (!m_display.isEmpty())
            qputenv("DISPLAY", m_display);
        if (m_bus) {
            m_bus.reset();
            QDBusConnection::disconnectFromBus(QStringLiteral("living-private-bus"));
        }
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir m_dir;
    QProcess m_daemon;
    std::optional<QDBusConnection> m_bus;
    QByteArray m_display;
};

TEST_F(PrivateLivingBus, ReadsAllFalseAtOnceWithoutTheServices)
{
    QElapsedTimer elapsed;
    elapsed.start();
    SystemLivingSignals signalSource(*m_bus, *m_bus);
    EXPECT_EQ(signalSource.read(), LivingSignalsReading{});
    signalSource.startObserving([] {});
    EXPECT_EQ(signalSource.read(), LivingSignalsReading{});
    // Not a speed target: a read waiting on the service that never comes would take 25 s.
    EXPECT_LT(elapsed.elapsed(), 5000);
}

TEST_F(PrivateLivingBus, TheScreensaverKeepsTheDisplaysAsleepUntilItEnds)
{
    SystemLivingSignals signalSource(*m_bus, *m_bus);
    int changes = 0;
    signalSource.startObserving([&] { ++changes; });

    const auto screensaver = [&](bool active) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                         QStringLiteral("org.freedesktop.ScreenSaver"),
                                                         QStringLiteral("ActiveChanged"));
        signal << active;
        ASSERT_TRUE(m_bus->send(signal));
    };
    screensaver(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes == 1; }, 5000));
    LivingSignalsReading asleep;
    asleep.areDisplaysAsleep = true;
    EXPECT_EQ(signalSource.read(), asleep);
    EXPECT_TRUE(signalSource.read().areDisplaysAsleep); // until told otherwise

    screensaver(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes == 2; }, 5000));
    EXPECT_EQ(signalSource.read(), LivingSignalsReading{});
}

} // namespace
} // namespace brivel
