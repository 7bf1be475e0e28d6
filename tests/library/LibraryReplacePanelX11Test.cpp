// SPDX-License-Identifier: MIT
#include "library/window/LibraryReplacePanel.h"

#include "dock/DockModelRig.h"
#include "dock/model/DockPresentation.h"
#include "dock/view/DockHostingView.h"
#include "ui/DockPanel.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/X11TestServer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(LibraryReplacePanelX11Test, StandsAboveOnEveryDesktopKeptWithTheDock)
{
    test::X11TestServer server;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !server.waitForWindowManager())
        GTEST_SKIP() << "needs an X display with a window manager";

    // The Dock along the bottom of the screen, hosting the Dock's own view.
    QTemporaryDir folder;
    test::DockModelRig rig(folder.path());
    DockModel model(DockPinList{}, DockOrientation::Bottom, rig.dependencies());
    DockPresentation presentation;
    test::FakeClock clock;
    test::FakeSleeper sleeper(&clock);
    DockPanel dock;
    auto *hosting = new DockHostingView(model, presentation, clock, sleeper, &dock);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    dock.setGeometry(screen.left() + 100, screen.bottom() - 90, 400, 80);
    hosting->resize(dock.size());
    dock.show();
    const auto dockId = xcb_window_t(dock.winId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.isViewable(dockId); }, 5000));

    LibraryReplacePanel asker;
    auto question = asker.confirm(LibraryReplaceRequest{QStringLiteral("Replace the wallpaper?"),
                                                        QStringLiteral("detail"),
                                                        {},
                                                        {},
                                                        true,
                                                        QRectF(dock.geometry())});
    ASSERT_NE(asker.panel(), nullptr);
    const auto panelId = xcb_window_t(asker.panel()->winId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.isViewable(panelId); }, 5000));

    EXPECT_TRUE(
        QTest::qWaitFor([&] { return server.hasState(panelId, "_NET_WM_STATE_ABOVE"); }, 2000));
    EXPECT_EQ(server.property(panelId, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL),
              std::vector<uint32_t>{0xFFFFFFFFu});
    EXPECT_EQ(server.property(panelId, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW),
              std::vector<uint32_t>{dockId});
    // Above the Dock it stands on.
    EXPECT_LT(server.rootGeometry(panelId).bottom(), server.rootGeometry(dockId).top());

    asker.finish(LibraryReplaceDecision::cancel());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server.isViewable(panelId); }, 5000));
}

} // namespace
} // namespace brivel
