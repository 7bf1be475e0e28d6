// SPDX-License-Identifier: MIT
#include "platform/x11/X11ShowDesktop.h"

#include "desktop/layer/ShowDesktopTriggers.h"
#include "support/X11TestServer.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace brivel {
namespace {

// What showing the desktop changes, as the window manager publishes it.
class XServer : public test::X11TestServer
{
public:
    bool isShowingDesktop()
    {
        const auto value = property(root(), "_NET_SHOWING_DESKTOP", XCB_ATOM_CARDINAL);
        return !value.empty() && value.front() != 0;
    }

    bool isHidden(xcb_window_t window)
    {
        const auto state = property(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
        return std::find(state.begin(), state.end(), atom("_NET_WM_STATE_HIDDEN")) != state.end();
    }
};

class X11ShowDesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_server.waitForWindowManager())
            GTEST_SKIP() << "no X display with a window manager";
        ASSERT_TRUE(m_x11->isConnected());
        // The window manager may not have handled an earlier test's last toggle yet.
        ASSERT_TRUE(stopShowingDesktop());
    }
    void TearDown() override
    {
        if (m_server.hasWindowManager()) {
            EXPECT_TRUE(stopShowingDesktop());
        }
    }

    // A window manager still starting may drop a request, or a key press sent before it holds its
    // key bindings: `ask` is repeated until the desktop shows, each time only once the one before
    // has had plenty of time to show.
    bool askUntilShowingDesktop(const std::function<bool()> &ask)
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (!ask())
                return false;
            if (QTest::qWaitFor([&] { return m_server.isShowingDesktop(); }, 2000))
                return true;
        }
        return false;
    }

    bool stopShowingDesktop()
    {
        if (QTest::qWaitFor([&] { return !m_server.isShowingDesktop(); }, 500))
            return true;
        m_x11->toggleShowingDesktop();
        return QTest::qWaitFor([&] { return !m_server.isShowingDesktop(); }, 5000);
    }

    XServer m_server;
    std::shared_ptr<X11ShowDesktop> m_x11 = std::make_shared<X11ShowDesktop>();
    const uint32_t m_otherPid = uint32_t(QCoreApplication::applicationPid()) + 1000;
};

TEST_F(X11ShowDesktopTest, TogglesTheWindowManagersShowingDesktop)
{
    ASSERT_FALSE(m_server.isShowingDesktop());
    // Each toggle asks for the opposite of the state it reads, so asking again is no flip back.
    ASSERT_TRUE(askUntilShowingDesktop([&] { return m_x11->toggleShowingDesktop(); }));
    ASSERT_TRUE(m_x11->toggleShowingDesktop());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_server.isShowingDesktop(); }, 5000));
}

TEST_F(X11ShowDesktopTest, LeavesTheWindowManagersShowingDesktopOnlyWhenItIsOn)
{
    EXPECT_FALSE(m_x11->leaveShowingDesktop()) << "not showing the desktop: nothing to leave";
    ASSERT_TRUE(askUntilShowingDesktop([&] { return m_x11->toggleShowingDesktop(); }));
    EXPECT_TRUE(m_x11->leaveShowingDesktop());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_server.isShowingDesktop(); }, 5000));
}

// Relies on openbox's stock key binding: Super+D toggles showing the desktop.
TEST_F(X11ShowDesktopTest, PostsAShortcutTheWindowManagerActsOn)
{
    ASSERT_TRUE(m_x11->canPost());
    EXPECT_TRUE(
        askUntilShowingDesktop([&] { return m_x11->post(0x02 /* D */, 0x100000 /* command */); }));
    EXPECT_FALSE(m_x11->post(0xFFFF, 0)); // no such key
}

TEST_F(X11ShowDesktopTest, HidesOtherAppsUntilAnotherAppIsActivated)
{
    // Another app's window is active when the reveal starts, so the window manager hands focus
    // on through the other windows while they are being hidden.
    const xcb_window_t own = m_server.openWindow(uint32_t(QCoreApplication::applicationPid()));
    const xcb_window_t first = m_server.openWindow(m_otherPid);
    const xcb_window_t second = m_server.openWindow(m_otherPid + 1);
    ASSERT_TRUE(m_server.isManaged(own) && m_server.isManaged(first) && m_server.isManaged(second));

    HideOthersShowDesktop trigger(m_x11);
    ASSERT_TRUE(trigger.trigger());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_server.isHidden(first) && m_server.isHidden(second); }, 5000));
    QTest::qWait(300); // focus passes on through the hidden windows, which must not end the reveal
    EXPECT_TRUE(trigger.isRevealed());
    EXPECT_FALSE(m_server.isHidden(own));

    const xcb_window_t newcomer = m_server.openWindow(m_otherPid + 2);
    m_server.activate(newcomer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !trigger.isRevealed(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !m_server.isHidden(first) && !m_server.isHidden(second); }, 5000));
}

} // namespace
} // namespace brivel
