// SPDX-License-Identifier: MIT
#include "platform/screens/SystemScreenSource.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(SystemScreenSourceTest, ListsThePrimaryScreenFirstWithItsPixelRatio)
{
    SystemScreenSource source{QDBusConnection(QString())};
    const QList<ScreenSourceScreen> screens = source.screens();

    ASSERT_EQ(screens.size(), QGuiApplication::screens().size());
    const QScreen *primary = QGuiApplication::primaryScreen();
    EXPECT_EQ(screens.front().geometry, *ScreenGeometry::fromScreen(primary));
    EXPECT_EQ(screens.front().devicePixelRatio, primary->devicePixelRatio());
}

// A stand-in logind on the session bus (x11 tests run in a private one) tells the source about
// sleeping and waking.
TEST(SystemScreenSourceTest, WakingFromSleepCountsAsAScreenChange)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "needs a session bus";
    QDBusConnection logind = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                           QStringLiteral("fake-logind"));
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    SystemScreenSource source(bus);
    QSignalSpy changes(&source, &ScreenSource::screensChanged);
    const auto prepareForSleep = [&](bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        logind.send(signal);
    };

    prepareForSleep(true);
    QTest::qWait(200); // room for a change, which must not come
    EXPECT_EQ(changes.size(), 0) << "going to sleep changes nothing yet";
    prepareForSleep(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes.size() == 1; }, 5000));

    logind.unregisterService(QStringLiteral("org.freedesktop.login1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
}

} // namespace
} // namespace brivel
