// SPDX-License-Identifier: MIT
#include "living/LivingPowerMonitor.h"
#include "living/LivingSignalsObservation.h"
#include "platform/living/SystemLivingSignals.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>

namespace brivel {
namespace {

const QString upowerName = QStringLiteral("org.freedesktop.UPower");
const QString upowerPath = QStringLiteral("/org/freedesktop/UPower");

// Answers UPower's `OnBattery` from QtDBus's own thread, so the main thread's blocking read
// is answered while it waits.
class FakeUPower final : public QDBusVirtualObject
{
public:
    std::atomic<bool> onBattery = true;

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QList<QVariant> arguments = message.arguments();
        if (message.member() != QLatin1String("Get") || arguments.size() != 2
            || arguments.at(0).toString() != upowerName
            || arguments.at(1).toString() != QLatin1String("OnBattery"))
            return false;
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(onBattery.load()))));
        return true;
    }
};

// The test's session bus stands in for the system bus: scripts/test gives the x11 tests a
// session bus of their own, never a system bus.
TEST(SystemLivingSignalsOnBus, ReadsUPowerAndFollowsItsChanges)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    if (bus.interface()->isServiceRegistered(upowerName))
        GTEST_SKIP() << "the session bus already has a UPower";
    const QString serviceConnection = QStringLiteral("living-fake-upower");
    QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                            serviceConnection);
    // QtDBus delivers calls in the object's thread: not the main one, which waits for the reply.
    QThread upowerThread;
    upowerThread.start();
    FakeUPower upower;
    upower.moveToThread(&upowerThread);
    const auto stopThread = qScopeGuard([&] {
        upowerThread.quit();
        upowerThread.wait();
    });
    ASSERT_TRUE(service.registerVirtualObject(upowerPath, &upower));
    ASSERT_TRUE(service.registerService(upowerName));

    SystemLivingSignals source(bus, bus);
    EXPECT_TRUE(source.read().isOnBattery);
    LivingPowerMonitor monitor(source);
    EXPECT_TRUE(monitor.state().isOnBattery);
    observeLivingSignals(source, &monitor);
    QSignalSpy changes(&monitor, &LivingPowerMonitor::stateChanged);

    upower.onBattery = false;
    QDBusMessage changed = QDBusMessage::createSignal(
        upowerPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    changed << upowerName << QVariantMap{{QStringLiteral("OnBattery"), false}} << QStringList();
    ASSERT_TRUE(service.send(changed));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.isEmpty(); }, 5000));
    QTest::qWait(100); // room for a second notice that must not come
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(monitor.state().isOnBattery);

    monitor.refresh();
    EXPECT_EQ(changes.count(), 1);

    service.unregisterService(upowerName);
    service.unregisterObject(upowerPath);
    QDBusConnection::disconnectFromBus(serviceConnection);
}

TEST(SystemLivingSignalsOnX11, AFullScreenActiveWindowIsReadAndNoticed)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")
        || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display";
    const QDBusConnection noBus(QStringLiteral("living-no-bus"));
    SystemLivingSignals source(noBus, noBus);
    int changes = 0;
    source.startObserving([&] { ++changes; });

    QWidget window;
    window.showFullScreen();
    window.activateWindow();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return source.read().isFullScreenSpace && changes > 0; }, 10000))
        << "full screen " << source.read().isFullScreenSpace << ", " << changes << " notices";

    // Leaving full screen changes the window's state, not which window is active.
    const int before = changes;
    window.showNormal();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !source.read().isFullScreenSpace && changes > before; }, 10000))
        << "full screen " << source.read().isFullScreenSpace << ", " << changes - before
        << " notices";
}

} // namespace
} // namespace brivel
