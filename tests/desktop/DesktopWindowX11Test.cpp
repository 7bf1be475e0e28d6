// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopWindow.h"
#include "desktop/layer/DesktopWindowModel.h"
#include "desktop/layer/DesktopDisplays.h"
#include "platform/screens/SystemScreenSource.h"

#include "support/X11TestServer.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class DesktopWindowX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")
            || !m_server.waitForWindowManager())
            GTEST_SKIP() << "needs an X display with a window manager";
    }

    test::X11TestServer m_server;
};

TEST_F(DesktopWindowX11Test, EachScreenGetsAnUnfocusedDesktopWindowThatHidingUnmaps)
{
    SystemScreenSource screens;
    DesktopDisplays coordinator(screens, DesktopLayerContext{});
    coordinator.observe();
    coordinator.reconcile();
    const QList<ScreenSourceScreen> all = screens.screens();
    ASSERT_FALSE(all.isEmpty());
    ASSERT_EQ(coordinator.displays().size(), all.size());
    coordinator.setVisible(true);

    for (const ScreenSourceScreen &screen : all) {
        DesktopWindow *window = coordinator.window(screen.geometry.displayID);
        ASSERT_TRUE(window);
        const auto id = xcb_window_t(window->winId());
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.isViewable(id); }, 5000));
        EXPECT_EQ(m_server.property(id, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM),
                  std::vector<uint32_t>{m_server.atom("_NET_WM_WINDOW_TYPE_DESKTOP")});
        EXPECT_EQ(m_server.property(id, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL),
                  std::vector<uint32_t>{0xFFFFFFFFu});
        EXPECT_TRUE(m_server.hasState(id, "_NET_WM_STATE_SKIP_TASKBAR"));
        EXPECT_TRUE(m_server.hasState(id, "_NET_WM_STATE_SKIP_PAGER"));
        const QRect frame = screen.geometry.frame.toRect();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.rootGeometry(id) == frame; }, 2000))
            << m_server.rootGeometry(id).width() << "x" << m_server.rootGeometry(id).height();
        EXPECT_FALSE(window->isActiveWindow());
    }

    coordinator.setVisible(false);
    for (const quint32 display : coordinator.displays()) {
        const auto id = xcb_window_t(coordinator.window(display)->winId());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_server.isViewable(id); }, 5000));
    }
    // Shown again: the role and states are asked for anew.
    coordinator.setVisible(true);
    const auto id = xcb_window_t(coordinator.window(all.first().geometry.displayID)->winId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.isViewable(id); }, 5000));
    EXPECT_TRUE(m_server.hasState(id, "_NET_WM_STATE_SKIP_TASKBAR"));
}

} // namespace
} // namespace brivel
