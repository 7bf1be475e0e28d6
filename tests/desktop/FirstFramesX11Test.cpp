// SPDX-License-Identifier: MIT
#include "ui/FirstFrameWarmup.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// A desktop-sized window painting one colour, counting its paints.
class ColourWindow final : public QWidget
{
public:
    ColourWindow() { setAttribute(Qt::WA_OpaquePaintEvent); }
    QColor colour = Qt::darkRed;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), colour);
    }
};

// The desktop's drawn wallpaper and its icons come just after its first frame, while the X
// server is still copying that frame: the paint they ask for waits for the copy in the event
// loop, and is drawn and shown once it is done.
TEST(FirstFramesX11Test, APaintAskedForWhileTheFirstFrameIsCopiedIsDrawnAfterIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display";
    FirstFrameWarmup warmup;
    ColourWindow window;
    window.resize(1600, 1000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int firstPaints = window.paints;
    window.colour = Qt::darkBlue;
    window.update();
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
    // The server answers the request sent with that paint only after the frame's copy: asked
    // at once, it has not yet.
    EXPECT_TRUE(warmup.isHoldingPaint(&window));
    EXPECT_EQ(window.paints, firstPaints) << "not drawn while the first frame is copied";
    window.update(QRect(0, 0, 10, 10)); // asked for again meanwhile: still one paint to come

    // A compositing manager may expose the window again meanwhile, which paints only part of it.
    const auto shownBlue = [&] {
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        for (const QPoint at : {QPoint(5, 5), QPoint(800, 500), QPoint(1599, 999)}) {
            if (shown.pixelColor(at) != QColor(Qt::darkBlue))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !warmup.isHoldingPaint(&window) && shownBlue(); }, 2000));
    EXPECT_GT(window.paints, firstPaints);

    // Later paints are not held.
    window.colour = Qt::darkGreen;
    window.update();
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
    EXPECT_FALSE(warmup.isHoldingPaint(&window));
}

// A window brought back from minimized shows what it showed before: Qt puts its last frame back
// without painting, so nothing may have touched that frame's memory meanwhile.
TEST(FirstFramesX11Test, AWindowBackFromMinimizedShowsItsContent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display";
    FirstFrameWarmup warmup;
    ColourWindow window;
    window.colour = QColor(0x2E, 0x6B, 0x5A);
    window.resize(1600, 1000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto shown = [&] {
        const QImage pixels = window.screen()->grabWindow(window.winId()).toImage();
        for (const QPoint at : {QPoint(5, 5), QPoint(800, 500), QPoint(1599, 999)}) {
            if (pixels.pixelColor(at) != window.colour)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(shown, 3000)) << "the window never showed its content";

    window.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.windowHandle()->isExposed(); }, 5000))
        << "the window manager did not minimize the window";
    // As the app brings a window back: out of the minimized state, shown and raised.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    EXPECT_FALSE(warmup.isReadying(&window)) << "a window shown before is readied as new";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor(shown, 3000)) << "the window came back without its content";
}

} // namespace
} // namespace brivel
