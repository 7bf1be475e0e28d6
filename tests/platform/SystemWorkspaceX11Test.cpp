// SPDX-License-Identifier: MIT
#include "platform/workspace/SystemWorkspace.h"

#include "support/FakeFileManagerService.h"
#include "support/TestHome.h"
#include "support/X11TestServer.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace brivel {
namespace {

// A top-level window of another client, on a connection of its own so that it can hear what
// the window manager asks of it. It takes part in WM_DELETE_WINDOW, so a close request reaches
// it as a message (a window without it would be killed, connection and all).
class OtherClientWindow
{
public:
    explicit OtherClientWindow(test::X11TestServer &server, uint32_t pid)
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_protocols = server.atom("WM_PROTOCOLS");
        m_deleteWindow = server.atom("WM_DELETE_WINDOW");
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, root, 50, 50, 120, 90, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        setProperty32(server.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, {pid});
        setProperty32(m_protocols, XCB_ATOM_ATOM, {m_deleteWindow});
    }
    ~OtherClientWindow() { xcb_disconnect(m_connection); }
    OtherClientWindow(const OtherClientWindow &) = delete;
    OtherClientWindow &operator=(const OtherClientWindow &) = delete;

    xcb_window_t window() const { return m_window; }

    void setProperty32(xcb_atom_t property, xcb_atom_t type, const std::vector<uint32_t> &values)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, property, type, 32,
                            uint32_t(values.size()), values.data());
        xcb_flush(m_connection);
    }

    void map()
    {
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }

    bool waitForDeleteRequest()
    {
        bool asked = false;
        return QTest::qWaitFor(
            [&] {
                while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                    if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                        const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                        asked = asked
                                || (message->window == m_window && message->type == m_protocols
                                    && message->data.data32[0] == m_deleteWindow);
                    }
                    std::free(event);
                }
                return asked;
            },
            5000);
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_protocols = XCB_NONE;
    xcb_atom_t m_deleteWindow = XCB_NONE;
};

class SystemWorkspaceX11Test : public test::TestHomeTest
{
protected:
    void SetUp() override
    {
        if (!m_server.waitForWindowManager())
            GTEST_SKIP() << "no X display with a window manager";
    }

    bool isHidden(xcb_window_t window)
    {
        const auto state = m_server.property(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
        return std::find(state.begin(), state.end(), m_server.atom("_NET_WM_STATE_HIDDEN"))
               != state.end();
    }

    test::X11TestServer m_server;
    SystemWorkspace m_workspace;
    // Pids no real process of this test run has, so only our windows claim them.
    const qint32 m_pid = qint32(QCoreApplication::applicationPid()) + 2000;
    const qint32 m_otherPid = m_pid + 1;
};

TEST_F(SystemWorkspaceX11Test, ActivatesAndHidesTheWindowsOfAProcess)
{
    const xcb_window_t first = m_server.openWindow(uint32_t(m_pid));
    const xcb_window_t second = m_server.openWindow(uint32_t(m_pid));
    const xcb_window_t other = m_server.openWindow(uint32_t(m_otherPid));
    ASSERT_TRUE(m_server.isManaged(first) && m_server.isManaged(second)
                && m_server.isManaged(other));
    m_server.activate(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.activeWindow() == other; }, 5000));

    ASSERT_TRUE(m_workspace.activateProcess(m_pid));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m_server.activeWindow() == second; }, 5000)); // the top one

    ASSERT_TRUE(m_workspace.hideProcess(m_pid));
    EXPECT_TRUE(QTest::qWaitFor([&] { return isHidden(first) && isHidden(second); }, 5000));
    EXPECT_FALSE(isHidden(other));

    // Activating brings a hidden app back.
    ASSERT_TRUE(m_workspace.activateProcess(m_pid));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isHidden(second); }, 5000));
}

TEST_F(SystemWorkspaceX11Test, QuittingAsksEachWindowToClose)
{
    OtherClientWindow first(m_server, uint32_t(m_pid));
    OtherClientWindow second(m_server, uint32_t(m_pid));
    first.map();
    second.map();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_server.isManaged(first.window()) && m_server.isManaged(second.window()); },
        5000));
    ASSERT_TRUE(m_workspace.quitProcess(m_pid));
    EXPECT_TRUE(first.waitForDeleteRequest());
    EXPECT_TRUE(second.waitForDeleteRequest());
    EXPECT_TRUE(m_server.isManaged(first.window())); // asked, not killed
}

TEST_F(SystemWorkspaceX11Test, AProcessWithoutWindowsIsLeftAlone)
{
    const qint32 windowless = m_pid + 100;
    EXPECT_FALSE(m_workspace.activateProcess(windowless));
    EXPECT_FALSE(m_workspace.hideProcess(windowless));
    EXPECT_FALSE(m_workspace.quitProcess(windowless));
    EXPECT_FALSE(m_workspace.iconForProcess(windowless));
    EXPECT_FALSE(m_workspace.activateProcess(0));
    EXPECT_FALSE(m_workspace.quitProcess(-1));
}

TEST_F(SystemWorkspaceX11Test, AProcessIconIsTheLargestOfItsWindowIcon)
{
    OtherClientWindow window(m_server, uint32_t(m_pid));
    // A 1 × 1 blue icon, then a 2 × 2 red one, then a size that claims more than is there.
    window.setProperty32(
        m_server.atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL,
        {1, 1, 0xff0000ff, 2, 2, 0xffff0000, 0xffff0000, 0xffff0000, 0xffff0000, 9, 9, 0});
    window.map();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.isManaged(window.window()); }, 5000));

    const std::optional<QImage> icon = m_workspace.iconForProcess(m_pid);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(Workspace::iconPixels, Workspace::iconPixels));
    EXPECT_EQ(icon->pixelColor(128, 128), QColor(255, 0, 0));
}

// Needs the session bus the x11 runs start.
TEST_F(SystemWorkspaceX11Test, RevealsAFileThroughTheFileManagersBusService)
{
    test::FakeFileManagerService fileManager;
    if (!fileManager.start())
        GTEST_SKIP() << "no session bus";
    const QString file = m_home.home() + QStringLiteral("/a file; $(x).txt");
    QFile(file).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.FileManager1")));

    ASSERT_TRUE(m_workspace.reveal(file));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileManager.shownItems.isEmpty(); }, 5000));
    EXPECT_EQ(fileManager.shownItems,
              QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
    EXPECT_FALSE(m_workspace.reveal(m_home.home() + QStringLiteral("/nothing-here")));

    // Its properties, in the file manager's own window.
    ASSERT_TRUE(m_workspace.showProperties(file));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileManager.shownProperties.isEmpty(); }, 5000));
    EXPECT_EQ(fileManager.shownProperties,
              QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
    EXPECT_EQ(fileManager.shownItems.size(), 1);
}

} // namespace
} // namespace brivel
