// SPDX-License-Identifier: MIT
#include "living/ProgressPillPanel.h"

#include "foundation/DrawnShape.h"
#include "platform/x11/X11FloatingPanel.h"
#include "support/FakeSleeper.h"
#include "support/X11TestServer.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace brivel {
namespace {

TEST(X11ProgressPill, ShowsAsANotificationWithoutTakingTheFocus)
{
    test::X11TestServer server;
    if (!server.waitForWindowManager())
        GTEST_SKIP() << "no X display with a window manager";
    // Another app's window is active while the pill comes and changes.
    const xcb_window_t other = server.openWindow(uint32_t(QCoreApplication::applicationPid())
                                                 + 1000);
    ASSERT_TRUE(server.isManaged(other));
    server.activate(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.activeWindow() == other; }, 10000));

    test::FakeSleeper sleeper;
    ProgressPillPanel pill(sleeper);
    pill.show(QStringLiteral("Painting the Dock…"), true);
    const auto pillWindow = xcb_window_t(pill.panel()->winId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.isViewable(pillWindow); }, 10000));
    EXPECT_EQ(server.property(pillWindow, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM),
              std::vector<uint32_t>{server.atom("_NET_WM_WINDOW_TYPE_NOTIFICATION")});

    // Room for the window manager to give the new window the focus, which it must not; again for
    // a new text.
    QTest::qWait(500);
    pill.show(QStringLiteral("Done"));
    QTest::qWait(300); // room for a change of focus, which must not come
    EXPECT_EQ(server.activeWindow(), other);
    pill.hide();
}

// Without a compositor the capsule's clear corners would show black: the window is cut to the
// capsule, and is whole again where a compositor blends it. Its name tells it from the main window.
TEST(X11ProgressPill, IsCutToItsCapsuleOnlyWithoutACompositor)
{
    test::X11TestServer server;
    if (!server.waitForWindowManager())
        GTEST_SKIP() << "no X display with a window manager";
    test::FakeSleeper sleeper;
    ProgressPillPanel pill(sleeper);
    pill.show(QStringLiteral("Painting the Dock…"), true);
    QWidget *window = pill.panel();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.isViewable(xcb_window_t(window->winId())); }, 10000));
    if (X11FloatingPanel::lacksCompositor()) {
        const QRect area = window->rect();
        EXPECT_EQ(window->mask(), DrawnShape::ofRoundedRect(area, area.height() / 2.0));
        EXPECT_FALSE(window->mask().contains(QPoint(0, 0)));
    } else {
        EXPECT_TRUE(window->mask().isEmpty());
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Progress"));
    pill.hide();
}

} // namespace
} // namespace brivel
