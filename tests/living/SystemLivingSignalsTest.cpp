// SPDX-License-Identifier: MIT
#include "platform/living/SystemLivingSignals.h"

#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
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
        const QString failure = m_daemon.start(
            {{QStringLiteral("org.freedesktop.UPower"), QStringLiteral("/bin/sleep 30")}});
        if (failure.startsWith(QStringLiteral("dbus-daemon is not installed")))
            GTEST_SKIP() << failure.toStdString();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        m_bus = m_daemon.connect(QStringLiteral("living-private-bus"));
        ASSERT_TRUE(m_bus->isConnected()) << m_bus->lastError().message().toStdString();

        // X is asked on $DISPLAY; here nothing but the bus may answer.
        m_display = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
    }

    void TearDown() override
    {
        if (!m_display.isEmpty())
            qputenv("DISPLAY", m_display);
        m_bus.reset();
    }

    test::PrivateSessionBus m_daemon;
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
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"));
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
