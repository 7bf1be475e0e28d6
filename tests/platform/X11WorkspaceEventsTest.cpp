// SPDX-License-Identifier: MIT
#include "platform/x11/X11WorkspaceEvents.h"

#include "support/X11TestServer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(X11WorkspaceEvents, ActivatingAnotherClientsWindowEmitsAndLeavesQtsRootEventsInPlace)
{
    test::X11TestServer server;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !server.waitForWindowManager())
        GTEST_SKIP() << "needs an X display with a window manager";
    const uint32_t otherPid = uint32_t(QCoreApplication::applicationPid()) + 4100;
    const xcb_window_t first = server.openWindow(otherPid);
    const xcb_window_t second = server.openWindow(otherPid);
    ASSERT_TRUE(server.isManaged(first) && server.isManaged(second));
    server.activate(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.activeWindow() == second; }, 5000));

    // What this process's own connection selects on the root, Qt's choice before ours.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11 && x11->connection());
    const auto selectedOnRoot = [&] {
        xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
            x11->connection(), xcb_get_window_attributes(x11->connection(), server.root()),
            nullptr);
        const uint32_t mask = reply ? reply->your_event_mask : 0;
        std::free(reply);
        return mask;
    };
    const uint32_t qtSelection = selectedOnRoot();

    X11WorkspaceEvents events;
    EXPECT_EQ(selectedOnRoot(), qtSelection | XCB_EVENT_MASK_PROPERTY_CHANGE);
    QSignalSpy changes(&events, &WorkspaceEvents::changed);
    // Whatever the window manager was still finishing: nothing tells when it is done.
    QTest::qWait(100);
    changes.clear();

    server.activate(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.activeWindow() == first; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !changes.isEmpty(); }, 5000));
}

} // namespace
} // namespace brivel
