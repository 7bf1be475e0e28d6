// SPDX-License-Identifier: MIT
#include "dock/services/EwmhMinimizedWindows.h"

#include "platform/systemdock/SystemDockMinimizedReading.h"
#include "platform/x11/X11ClientWindows.h"
#include "support/X11TestServer.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

constexpr uint32_t kHelperPid = 424242; // no such process needs to exist

class EwmhMinimizedWindowsX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")
            || !m_server.waitForWindowManager())
            GTEST_SKIP() << "needs an X display with a window manager";
    }

    static bool minimizeWithXdotool(xcb_window_t window)
    {
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("windowminimize"), QString::number(window)})
               == 0;
    }

    X11TestServer m_server;
    X11ClientWindows m_clients;
    NullSystemDockMinimized m_noRow;
    EwmhMinimizedWindows m_provider{m_clients, m_noRow};
    const QList<RunningApp> m_apps{{qint32(kHelperPid), "helper", std::nullopt, "Helper"}};
};

// Whether a window manager keeps a client list is remembered until the list changes: the list
// going (a window manager leaving) and coming back are both heard.
TEST_F(EwmhMinimizedWindowsX11Test, ClientListAvailabilityFollowsTheRootsList)
{
    ASSERT_TRUE(m_clients.isAvailable());
    const std::vector<uint32_t> list = m_server.clientList();
    m_server.deleteProperty(m_server.root(), "_NET_CLIENT_LIST");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_clients.isAvailable(); }, 5000));
    m_server.setProperty(m_server.root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, list);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_clients.isAvailable(); }, 5000));
}

TEST_F(EwmhMinimizedWindowsX11Test, ListsRestoresAndClosesAMinimizedHelperWindow)
{
    ASSERT_TRUE(m_provider.isTrusted());
    int changes = 0;
    QList<DockWindowEvent> events;
    m_provider.observeApps(m_apps, [&changes] { ++changes; });
    m_provider.observeWindowEvents(
        [&events](const DockWindowEvent &event) { events.append(event); });

    const xcb_window_t titled = m_server.openWindow(kHelperPid, [&](xcb_window_t window) {
        m_server.setTextProperty(window, "_NET_WM_NAME", "UTF8_STRING",
                                 "Report \xe2\x80\x94 Draft");
    });
    const xcb_window_t untitled = m_server.openWindow(kHelperPid);
    ASSERT_TRUE(m_server.isManaged(titled));
    ASSERT_TRUE(m_server.isManaged(untitled));
    m_provider.minimizedWindows(m_apps); // the new clients are watched from here on

    ASSERT_TRUE(minimizeWithXdotool(titled));
    ASSERT_TRUE(minimizeWithXdotool(untitled));
    // The window manager acts on each minimize in its own time: on a loaded machine that has
    // taken longer than five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes >= 2; }, 20000))
        << changes << " changes heard";
    const QString titledID = QStringLiteral("%1-%2").arg(kHelperPid).arg(titled);
    const QString untitledID = QStringLiteral("%1-%2").arg(kHelperPid).arg(untitled);
    // Focus moving between the new windows may picture them too; the minimize must.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const DockWindowEvent &event) {
        const auto *leaving = std::get_if<DockWindowEvent::LeavingView>(&event.event);
        return leaving && leaving->window.id == titledID
               && leaving->window.title == QString::fromUtf8("Report \xe2\x80\x94 Draft");
    }));

    const QList<MinimizedWindow> listed = m_provider.minimizedWindows(m_apps);
    const QList<MinimizedWindow> expected{{titledID, qint32(kHelperPid), std::nullopt,
                                           QString::fromUtf8("Report \xe2\x80\x94 Draft")},
                                          {untitledID, qint32(kHelperPid), std::nullopt, "Helper"}};
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(m_provider.minimizedWindows(m_apps), expected);

    ASSERT_TRUE(m_provider.restoreWindow(listed[0]));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !m_server.hasState(titled, "_NET_WM_STATE_HIDDEN"); }, 5000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m_provider.minimizedWindows(m_apps).size() == 1; }, 5000));
    EXPECT_FALSE(m_provider.restoreWindow(listed[0])); // no longer in the last listing
}

TEST_F(EwmhMinimizedWindowsX11Test, ClosingAWindowClosesItAndReportsIt)
{
    // A client of its own: without WM_DELETE_WINDOW the window manager ends its connection.
    X11TestServer helper;
    const xcb_window_t window = helper.openWindow(kHelperPid);
    ASSERT_TRUE(m_server.isManaged(window));
    QList<DockWindowEvent> events;
    m_provider.observeApps(m_apps, [] {});
    m_provider.observeWindowEvents(
        [&events](const DockWindowEvent &event) { events.append(event); });
    ASSERT_TRUE(minimizeWithXdotool(window));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_provider.minimizedWindows(m_apps).size() == 1; }, 5000));
    const MinimizedWindow listed = m_provider.minimizedWindows(m_apps).front();

    EXPECT_TRUE(m_provider.closeWindow(listed));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_server.isManaged(window); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !events.isEmpty()
                   && events.back() == DockWindowEvent{DockWindowEvent::Closed{listed.id}};
        },
        5000));
}

TEST_F(EwmhMinimizedWindowsX11Test, FocusMovingBetweenWindowsOfOneAppPicturesTheFirstOnce)
{
    const xcb_window_t first = m_server.openWindow(kHelperPid);
    const xcb_window_t second = m_server.openWindow(kHelperPid);
    m_server.activate(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.activeWindow() == first; }, 5000));
    QTest::qWait(100); // the window manager's last changes of the opening pass before we listen
    QList<DockWindowEvent> events;
    m_provider.observeWindowEvents(
        [&events](const DockWindowEvent &event) { events.append(event); });
    m_server.activate(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }, 5000));
    QTest::qWait(200); // room for a second picture, which must not come
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(std::get<DockWindowEvent::LeavingView>(events.front().event).window.id,
              QStringLiteral("%1-%2").arg(kHelperPid).arg(first));
}

TEST_F(EwmhMinimizedWindowsX11Test, OnlyTheLatestObserveHandlerHearsTheNextMinimize)
{
    const xcb_window_t window = m_server.openWindow(kHelperPid);
    m_provider.minimizedWindows(m_apps);
    int first = 0;
    int second = 0;
    m_provider.observeApps(m_apps, [&first] { ++first; });
    m_provider.observeApps(m_apps, [&second] { ++second; });
    ASSERT_TRUE(minimizeWithXdotool(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return second > 0; }, 5000));
    EXPECT_EQ(first, 0);
}

} // namespace
} // namespace brivel::test
