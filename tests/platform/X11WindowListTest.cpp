// SPDX-License-Identifier: MIT
#include "platform/x11/X11WindowList.h"

#include "support/X11TestServer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace brivel {
namespace {

QRectF entryBounds(const QVariantMap &entry)
{
    const QVariantMap bounds = entry.value(QStringLiteral("bounds")).toMap();
    return {bounds.value(QStringLiteral("X")).toDouble(),
            bounds.value(QStringLiteral("Y")).toDouble(),
            bounds.value(QStringLiteral("Width")).toDouble(),
            bounds.value(QStringLiteral("Height")).toDouble()};
}

class X11WindowListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")
            || !m_server.waitForWindowManager())
            GTEST_SKIP() << "needs an X display with a window manager";
    }

    test::X11TestServer m_server;
    const uint32_t m_otherPid = uint32_t(QCoreApplication::applicationPid()) + 4000;
};

TEST_F(X11WindowListTest, ListsOtherClientsShownWindowsWithFrameAndOpacityButNotHiddenOrOwn)
{
    QWindow own;
    own.setGeometry(500, 400, 333, 77);
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));

    const xcb_window_t translucent = m_server.openWindow(m_otherPid, [&](xcb_window_t window) {
        m_server.setProperty(window, "_NET_WM_WINDOW_OPACITY", XCB_ATOM_CARDINAL, {0x80000000u});
    });
    const xcb_window_t hidden = m_server.openWindow(m_otherPid);
    ASSERT_TRUE(m_server.isManaged(translucent) && m_server.isManaged(hidden));
    ASSERT_TRUE(m_server.iconify(hidden));
    const QRect client = m_server.rootGeometry(translucent);

    const WindowListReading reading = X11WindowList().read();

    ASSERT_EQ(reading.windows.size(), 1) << "own and iconified windows are left out";
    const QVariantMap entry = reading.windows.front();
    EXPECT_EQ(entry.value(QStringLiteral("layer")), QVariant(0));
    EXPECT_NEAR(entry.value(QStringLiteral("alpha")).toDouble(), 0.5, 0.001);
    // The bounds hold the client and the window manager's frame around it, nothing more.
    const QRectF bounds = entryBounds(entry);
    EXPECT_TRUE(bounds.contains(QRectF(client))) << bounds.x() << bounds.y() << bounds.width();
    EXPECT_LE(bounds.width(), client.width() + 40);
    EXPECT_LE(bounds.height(), client.height() + 60);
    EXPECT_TRUE(reading.reservedAreas.isEmpty());
}

TEST_F(X11WindowListTest, AnotherDocksStrutIsReservedAndItsLayerIsNotOrdinary)
{
    const xcb_window_t dock = m_server.openWindow(m_otherPid, [&](xcb_window_t window) {
        m_server.setProperty(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
                             {m_server.atom("_NET_WM_WINDOW_TYPE_DOCK")});
        // 40 pixels at the bottom from x 100 to 699; the older form says the same edge.
        m_server.setProperty(window, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL,
                             {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 100, 699});
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.isViewable(dock); }, 5000));
    const QRect rootPixels = QGuiApplication::primaryScreen()->geometry();

    const WindowListReading reading = X11WindowList().read();

    ASSERT_EQ(reading.windows.size(), 1);
    EXPECT_EQ(reading.windows.front().value(QStringLiteral("layer")), QVariant(1));
    EXPECT_FALSE(reading.windows.front().contains(QStringLiteral("alpha")));
    ASSERT_EQ(reading.reservedAreas.size(), 1);
    EXPECT_EQ(reading.reservedAreas.front(), QRectF(100, rootPixels.height() - 40, 600, 40));
}

} // namespace
} // namespace brivel
