// SPDX-License-Identifier: MIT
#include "living/DesktopCoverage.h"

#include "living/LivingWallpaperLayer.h"
#include "platform/x11/X11WindowList.h"
#include "platform/x11/X11WorkspaceEvents.h"

#include "LivingLoopOnDisk.h"
#include "support/TestHome.h"
#include "support/X11TestServer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

// Another program's full-screen window stops the loop; minimized, it lets the loop play again.
TEST(DesktopCoverageOnX11, AFullScreenWindowOfAnotherAppPausesTheLoop)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display";
    X11TestServer server;
    if (!server.waitForWindowManager())
        GTEST_SKIP() << "needs a window manager";
    TestHome home;
    X11WindowList windows;
    X11WorkspaceEvents events(X11WorkspaceEvents::Watching::Frames);
    DesktopCoverage coverage(windows, events);
    LivingLoopOnDisk living(home, &coverage);
    LivingWallpaperLayer layer(living.controller, living.pool,
                               LivingLayout{QSizeF(1440, 900), {}, {}});
    ASSERT_TRUE(layer.isPlaying());
    const QRectF display = QGuiApplication::primaryScreen()->geometry();

    // A small window leaves the loop playing.
    const xcb_window_t small = server.openWindow(4242);
    ASSERT_TRUE(server.isManaged(small));
    ASSERT_TRUE(QTest::qWaitFor([&] { return coverage.coveredFraction(display) > 0; }, 5000));
    EXPECT_LT(coverage.coveredFraction(display), 0.1);
    EXPECT_TRUE(layer.isPlaying());

    const xcb_window_t full = server.openWindow(4243, [&](xcb_window_t window) {
        server.setProperty(window, "_NET_WM_STATE", XCB_ATOM_ATOM,
                           {server.atom("_NET_WM_STATE_FULLSCREEN")});
    });
    ASSERT_TRUE(server.isManaged(full));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !layer.isPlaying(); }, 5000))
        << "covered " << layer.coveredFraction();
    EXPECT_GE(coverage.coveredFraction(display), LivingWallpaperLayer::coveredLimit);

    ASSERT_TRUE(server.iconify(full));
    EXPECT_TRUE(QTest::qWaitFor([&] { return layer.isPlaying(); }, 5000))
        << "covered " << layer.coveredFraction();

    // The small window grown over the whole display by its own program.
    server.moveResize(small, display.toRect());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !layer.isPlaying(); }, 5000))
        << "covered " << layer.coveredFraction();
}

} // namespace
} // namespace brivel::test
