// SPDX-License-Identifier: MIT
#include "dock/window/MinimizedFanController.h"

#include "look/DesktopAppearance.h"
#include "ui/DockPanel.h"
#include "foundation/Sleeper.h"
#include "platform/x11/X11GlobalMouseMonitor.h"

#include "support/X11TestServer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

// Xlib last: its macros clash with Qt's headers.
#include "support/X11OtherClient.h"

namespace brivel {
namespace {

TEST(MinimizedFanControllerX11, AMoveAwayEscapeOrAClickInAnotherClientClosesTheFan)
{
    test::X11TestServer server;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !server.waitForWindowManager())
        GTEST_SKIP() << "needs an X display with a window manager";
    test::X11OtherClient other;
    ASSERT_TRUE(other.isOpen());

    DesktopAppearance appearance;
    TimerSleeper sleeper;
    X11GlobalMouseMonitor monitor;
    MinimizedFanController fan(appearance, sleeper, &monitor);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRectF tile(screen.center().x() - 30, screen.bottom() - 80, 60, 60);
    const QList<MinimizedWindow> windows{
        MinimizedWindow{QStringLiteral("1-1"), 1, std::nullopt, QStringLiteral("One")},
        MinimizedWindow{QStringLiteral("1-2"), 1, std::nullopt, QStringLiteral("Two")}};
    const auto openFan = [&] {
        fan.open(windows, {}, {}, tile, QRectF(screen), 60, {});
        return fan.isOpen()
               && QTest::qWaitFor(
                   [&] { return server.isViewable(xcb_window_t(fan.panel()->winId())); }, 5000);
    };
    const double ratio = qApp->devicePixelRatio();
    const auto onRoot = [ratio](const QPointF &at) {
        return QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio));
    };

    ASSERT_TRUE(openFan());
    const QPoint inTile = onRoot(tile.center());
    const QPoint inFan = onRoot(QRectF(fan.panel()->geometry()).center());
    other.movePointer(inTile.x(), inTile.y());
    other.movePointer(inFan.x(), inFan.y());
    other.click(inFan.x(), inFan.y());
    QTest::qWait(200); // room for a closing, which must not come
    EXPECT_TRUE(fan.isOpen()) << "moving from the tile into the fan and clicking it keep it";
    other.movePointer(20, 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fan.isOpen(); }, 5000)) << "a pointer gone away";

    ASSERT_TRUE(openFan());
    other.chord({XK_Escape});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fan.isOpen(); }, 5000)) << "Escape in any app";

    ASSERT_TRUE(openFan());
    // On the tile, which here is no window of this app: a click in another client.
    other.click(inTile.x(), inTile.y());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fan.isOpen(); }, 5000)) << "a click elsewhere";
    EXPECT_FALSE(monitor.isActive()) << "a closed fan watches nothing";
}

} // namespace
} // namespace brivel
