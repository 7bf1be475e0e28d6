// SPDX-License-Identifier: MIT
#include "ui/FirstFrameWarmup.h"

#include <QBackingStore>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

// A window that paints itself one colour, as the desktop paints its wallpaper.
class SolidWindow final : public QWidget
{
public:
    explicit SolidWindow(QColor colour)
        : m_colour(colour)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_colour);
    }

private:
    QColor m_colour;
};

// What the display shows of `window`: its drawn pixels, not a fresh rendering.
QImage shownPixels(QWidget &window)
{
    return window.screen()->grabWindow(window.winId()).toImage();
}

// The first frame of a window readied at show is the frame the window draws, at the size it has
// when drawn: shown as it is, its memory made before its showing, grown before it is mapped, or
// too small to be readied at all.
TEST(FirstFrameWarmupTest, FirstFrameIsTheWindowsOwnAtItsSizeWhenDrawn)
{
    struct Case
    {
        const char *name;
        QSize shownAt;
        QSize drawnAt;
        bool readied;
        bool madeAhead = false;
    };
    const Case cases[] = {
        {"a large window", {900, 700}, {900, 700}, true},
        {"its memory made before its showing", {900, 700}, {900, 700}, true, true},
        {"grown between show and first frame", {100, 30}, {1200, 160}, true},
        {"a small window", {120, 80}, {120, 80}, false},
    };
    FirstFrameWarmup warmup;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SolidWindow window(QColor(200, 40, 60));
        window.resize(c.shownAt);
        if (c.madeAhead) {
            window.winId();
            FirstFrameWarmup::makePixelMemory(window);
            EXPECT_EQ(window.backingStore()->size(), c.shownAt);
            EXPECT_FALSE(window.isVisible());
        }
        window.show();
        window.resize(c.drawnAt);
        EXPECT_EQ(warmup.isReadying(&window), c.readied && !window.windowHandle()->isExposed());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !warmup.isReadying(&window); }))
            << "forgotten once the first frame is drawn";

        const QImage shown = shownPixels(window);
        ASSERT_GE(shown.width(), c.drawnAt.width());
        ASSERT_GE(shown.height(), c.drawnAt.height());
        for (const QPoint at : {QPoint(0, 0), QPoint(c.drawnAt.width() - 1, c.drawnAt.height() - 1),
                                QPoint(c.drawnAt.width() / 2, c.drawnAt.height() / 2)}) {
            EXPECT_EQ(shown.pixelColor(at).name(), QStringLiteral("#c8283c"))
                << at.x() << "," << at.y();
        }
    }
}

// A window shown and gone at once: its memory goes with it, so the writes end before.
TEST(FirstFrameWarmupTest, WindowGoneBeforeItsFirstFrameOutlivesNoWrite)
{
    FirstFrameWarmup warmup;
    for (int i = 0; i < 8; ++i) {
        auto window = std::make_unique<SolidWindow>(Qt::darkGreen);
        window->resize(1600, 1000);
        window->show();
        if (i % 2)
            window->hide();
        window.reset();
    }
    QTest::qWait(
        20); // room for a late write into the freed memory, which the sanitizer would catch
}

} // namespace
} // namespace brivel
