// SPDX-License-Identifier: MIT
#include "ui/VisibleFrameAboveDock.h"

#include "ui/DockPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

TEST(VisibleFrameAboveDock, LeavesOutTheVisibleDockPanelsAndFitsWindowsInto)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    EXPECT_EQ(visibleFrameAboveDock(screen), QRectF(area));

    DockPanel panel;
    panel.setGeometry(area.left() + 100, area.bottom() + 1 - 80, 400, 80);
    EXPECT_EQ(visibleFrameAboveDock(screen), QRectF(area)) << "a hidden panel does not count";
    panel.show();
    const QRectF free = *visibleFrameAboveDock(screen);
    EXPECT_EQ(free, QRectF(area.left(), area.top(), area.width(), area.height() - 80));

    QWidget window;
    window.setGeometry(area.left() + 10, area.bottom() - 100, 200, 150);
    KeepsAboveDock::fit(&window);
    EXPECT_TRUE(free.contains(QRectF(window.frameGeometry()))) << "moved up out of the Dock";
    EXPECT_EQ(window.size(), QSize(200, 150));
}

} // namespace
} // namespace brivel::test
