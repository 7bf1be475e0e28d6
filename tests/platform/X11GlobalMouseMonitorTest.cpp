// SPDX-License-Identifier: MIT
#include "platform/x11/X11GlobalMouseMonitor.h"

#include "support/X11TestServer.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// Xlib last: its macros clash with Qt's headers.
#include "support/X11OtherClient.h"

namespace brivel {
namespace {

// A window of this app that counts the presses reaching it.
class PressCountingWindow final : public QWindow
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
};

TEST(X11GlobalMouseMonitor, ReportsOuterButtonPressesThatStillReachTheirWindowUntilStopped)
{
    test::X11TestServer server;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !server.waitForWindowManager())
        GTEST_SKIP() << "needs an X display with a window manager";
    test::X11OtherClient other;
    ASSERT_TRUE(other.isOpen());

    PressCountingWindow window;
    window.setGeometry(200, 150, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const xcb_window_t id = xcb_window_t(window.winId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.isViewable(id); }, 5000));
    const QRect onRoot = server.rootGeometry(id); // device pixels, wherever openbox put it
    const double ratio = window.devicePixelRatio();
    const auto clickAt = [&](int dx, int dy, unsigned int button) {
        other.click(onRoot.left() + dx, onRoot.top() + dy, button);
        return QPoint(qRound((onRoot.left() + dx) / ratio), qRound((onRoot.top() + dy) / ratio));
    };

    X11GlobalMouseMonitor monitor;
    QList<QPoint> reported;
    QObject::connect(&monitor, &GlobalMouseMonitor::pressed,
                     [&reported](const QPoint &at) { reported.append(at); });
    clickAt(10, 10, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.presses == 1; }, 5000));
    EXPECT_TRUE(reported.isEmpty()) << "nothing before start";

    ASSERT_TRUE(monitor.start());
    EXPECT_TRUE(monitor.isActive());
    // The pointer's position when the press is read stands for the press's: each click waits
    // for its report before the pointer moves on.
    const QPoint left = clickAt(40, 30, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.size() == 1; }, 5000));
    clickAt(50, 30, 2); // the middle button is not watched
    const QPoint right = clickAt(60, 40, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.size() >= 2; }, 5000));
    QTest::qWait(50); // room for a report of the middle button, which must not come
    EXPECT_EQ(reported, (QList<QPoint>{left, right}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.presses == 4; }, 5000))
        << "each press still reached the window: " << window.presses;

    monitor.stop();
    EXPECT_FALSE(monitor.isActive());
    clickAt(70, 50, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.presses == 5; }, 5000));
    QTest::qWait(100); // room for a report, which must not come
    EXPECT_EQ(reported.size(), 2) << "nothing after stop";

    ASSERT_TRUE(monitor.start()) << "a stopped monitor starts again";
    const QPoint again = clickAt(80, 60, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.size() == 3; }, 5000));
    EXPECT_EQ(reported.last(), again);
}

TEST(X11GlobalMouseMonitor, ReportsMovesAndKeysOnlyWhenAskedAndUntilStopped)
{
    test::X11TestServer server;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !server.waitForWindowManager())
        GTEST_SKIP() << "needs an X display with a window manager";
    test::X11OtherClient other;
    ASSERT_TRUE(other.isOpen());
    const double ratio = qApp->devicePixelRatio();

    X11GlobalMouseMonitor monitor;
    monitor.setReports(GlobalMouseMonitor::Report::Presses | GlobalMouseMonitor::Report::Moves
                       | GlobalMouseMonitor::Report::Keys);
    X11GlobalMouseMonitor pressesOnly;
    QList<QPoint> moves;
    QList<quint32> keys;
    int unaskedReports = 0;
    QObject::connect(&monitor, &GlobalMouseMonitor::moved,
                     [&moves](const QPoint &at) { moves.append(at); });
    QObject::connect(&monitor, &GlobalMouseMonitor::keyPressed,
                     [&keys](quint32 keysym) { keys.append(keysym); });
    QObject::connect(&pressesOnly, &GlobalMouseMonitor::moved, [&] { ++unaskedReports; });
    QObject::connect(&pressesOnly, &GlobalMouseMonitor::keyPressed, [&] { ++unaskedReports; });
    ASSERT_TRUE(monitor.start());
    ASSERT_TRUE(pressesOnly.start());

    other.movePointer(300, 220);
    const QPoint expected(qRound(300 / ratio), qRound(220 / ratio));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !moves.isEmpty() && moves.last() == expected; }, 5000));
    // Keys reach the monitor whichever window has the keyboard, and go on to it.
    other.chord({XK_Escape});
    other.chord({XK_a});
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys.size() >= 2; }, 5000));
    EXPECT_EQ(keys, (QList<quint32>{GlobalMouseMonitor::escapeKeysym, quint32(XK_a)}));
    EXPECT_EQ(unaskedReports, 0) << "a monitor of presses tells no moves or keys";

    monitor.stop();
    const qsizetype movesBefore = moves.size();
    other.movePointer(320, 240);
    other.chord({XK_Escape});
    QTest::qWait(150); // room for reports, which must not come
    EXPECT_EQ(moves.size(), movesBefore) << "nothing after stop";
    EXPECT_EQ(keys.size(), 2);
}

} // namespace
} // namespace brivel
