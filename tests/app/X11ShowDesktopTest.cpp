// SPDX-License-Identifier: MIT
#include "platform/x11/X11ShowDesktop.h"

#include "app/shell/ShowDesktopTriggers.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <xcb/xcb.h>

namespace brivel {
namespace {

// The test's own look at the X server, independent of the code under test and of Qt's platform.
class XServer
{
public:
    XServer()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        m_connection = xcb_connect(nullptr, &m_screen);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < m_screen; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
    }
    ~XServer()
    {
        for (xcb_window_t window : m_windows)
            xcb_destroy_window(m_connection, window);
        if (m_connection) {
            xcb_flush(m_connection);
            xcb_disconnect(m_connection);
        }
    }

    bool hasWindowManager() { return m_root != XCB_NONE && !property(m_root, "_NET_SUPPORTED", XCB_ATOM_ATOM).empty(); }
    /// The window manager may still be starting when a test begins.
    bool waitForWindowManager()
    {
        return m_root != XCB_NONE && QTest::qWaitFor([&] { return hasWindowManager(); }, 10000);
    }

    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    std::vector<uint32_t> property(xcb_window_t window, const char *name, xcb_atom_t type)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(name), type, 0, 1024), nullptr);
        std::vector<uint32_t> values;
        if (reply && reply->type == type && reply->format == 32) {
            const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    bool isShowingDesktop()
    {
        const auto value = property(m_root, "_NET_SHOWING_DESKTOP", XCB_ATOM_CARDINAL);
        return !value.empty() && value.front() != 0;
    }

    bool isHidden(xcb_window_t window)
    {
        const auto state = property(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
        return std::find(state.begin(), state.end(), atom("_NET_WM_STATE_HIDDEN")) != state.end();
    }

    bool isManaged(xcb_window_t window)
    {
        const auto clients = property(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
        return std::find(clients.begin(), clients.end(), window) != clients.end();
    }

    // A top-level window that claims to belong to process `pid`, shown and managed.
    xcb_window_t openWindow(uint32_t pid)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 100, 100, 200, 150, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL,
                            32, 1, &pid);
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
        m_windows.push_back(window);
        (void)QTest::qWaitFor([&] { return isManaged(window); }, 10000); // callers check
        return window;
    }

    void activate(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2; // from a pager: honoured without focus-stealing checks
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t *m_connection = nullptr;
    int m_screen = 0;
    xcb_window_t m_root = XCB_NONE;
    std::vector<xcb_window_t> m_windows;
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
        if (m_server.hasWindowManager())
            EXPECT_TRUE(stopShowingDesktop());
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

// Relies on openbox's stock key binding: Super+D toggles showing the desktop.
TEST_F(X11ShowDesktopTest, PostsAShortcutTheWindowManagerActsOn)
{
    ASSERT_TRUE(m_x11->canPost());
    EXPECT_TRUE(askUntilShowingDesktop(
        [&] { return m_x11->post(0x02 /* D */, 0x100000 /* command */); }));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.isHidden(first) && m_server.isHidden(second); }, 5000));
    QTest::qWait(300);
    EXPECT_TRUE(trigger.isRevealed());
    EXPECT_FALSE(m_server.isHidden(own));

    const xcb_window_t newcomer = m_server.openWindow(m_otherPid + 2);
    m_server.activate(newcomer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !trigger.isRevealed(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_server.isHidden(first) && !m_server.isHidden(second); }, 5000));
}

} // namespace
} // namespace brivel
