// SPDX-License-Identifier: MIT
#include "symbols/AppIconPaintingFrame.h"

#include "symbols/AppSymbolActivity.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace brivel::test {
namespace {

using namespace std::chrono_literals;

const ThemeColor kFrameAccent(0.2, 0.6, 1.0);

ThemedIcon frameIcon(bool painted, bool own, bool sceneFrame = false, bool vignette = false)
{
    ThemedIcon icon;
    icon.isPainted = painted;
    icon.isOwnSymbol = own;
    icon.sceneFrame = sceneFrame;
    if (vignette)
        icon.sceneVignette = PaintedImage(QImage(4, 4, QImage::Format_RGBA8888_Premultiplied));
    return icon;
}

QImage renderFrame(const AppIconPaintingFrame &frame, const QSize &size = QSize(100, 100))
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    frame.paint(painter, QRectF(QPointF(0, 0), size));
    return image;
}

AppIconPaintingFrame::Content filledWith(const QColor &color)
{
    return [color](QPainter &painter, const QRectF &rect) { painter.fillRect(rect, color); };
}

class AppIconPaintingFrameTest : public ::testing::Test
{
protected:
    AppIconPaintingFrameTest() { m_sleeper.setHolding(true); }

    // A frame of `icon` prepared by the transition at the clock's time.
    AppIconPaintingFrame prepared(const ThemedIcon &icon, bool reduceMotion = false)
    {
        AppIconPaintingFrame frame{icon, kFrameAccent, filledWith(Qt::red)};
        frame.reduceMotion = reduceMotion;
        m_transition.prepare(frame);
        return frame;
    }

    FakeClock m_clock;
    FakeSleeper m_sleeper{&m_clock};
    std::shared_ptr<AppSymbolActivity> m_activity = std::make_shared<AppSymbolActivity>(&m_sleeper);
    AppIconPaintingTransition m_transition{m_clock};
};

TEST_F(AppIconPaintingFrameTest, PictureKindsAndHowANewPictureEnters)
{
    EXPECT_EQ(AppIconPaintingFrame::pictureKind(frameIcon(false, false)), 0);
    EXPECT_EQ(AppIconPaintingFrame::pictureKind(frameIcon(true, false)), 1);
    EXPECT_EQ(AppIconPaintingFrame::pictureKind(frameIcon(true, true)), 2);
    EXPECT_EQ(AppIconPaintingFrame::pictureKind(frameIcon(true, true, true)), 3);
    EXPECT_EQ(AppIconPaintingFrame::pictureKind(frameIcon(false, false, true, true)), 4);
    EXPECT_TRUE(AppIconPaintingFrame::brushesIn(frameIcon(true, true), false));
    EXPECT_FALSE(AppIconPaintingFrame::brushesIn(frameIcon(true, true), true));
    EXPECT_FALSE(AppIconPaintingFrame::brushesIn(frameIcon(true, false), false));
    EXPECT_FALSE(AppIconPaintingFrame::brushesIn(frameIcon(true, true, true), false));
}

TEST_F(AppIconPaintingFrameTest, AnOwnObjectIsBrushedInWhileACategorySymbolFadesIn)
{
    prepared(frameIcon(false, false));
    AppIconPaintingFrame brushed = prepared(frameIcon(true, true));
    ASSERT_TRUE(brushed.change);
    EXPECT_EQ(brushed.change->progress, 0);
    EXPECT_TRUE(m_transition.isAnimating());
    m_clock.advance(350ms);
    brushed = prepared(frameIcon(true, true));
    ASSERT_TRUE(brushed.change);
    EXPECT_NEAR(brushed.change->progress, 0.5, 1e-9);
    brushed.change->previous = {};
    const QImage wiped = renderFrame(brushed);
    // The brush comes in from the bottom-left corner.
    EXPECT_GT(qAlpha(wiped.pixel(2, 97)), 180);
    EXPECT_LT(qAlpha(wiped.pixel(97, 2)), 80);

    AppIconPaintingTransition other(m_clock);
    AppIconPaintingFrame fading{frameIcon(false, false), kFrameAccent, filledWith(Qt::red)};
    other.prepare(fading);
    fading.icon = frameIcon(true, false);
    other.prepare(fading);
    m_clock.advance(350ms);
    fading.change.reset();
    other.prepare(fading);
    ASSERT_TRUE(fading.change);
    fading.change->previous = {};
    const QImage faded = renderFrame(fading);
    EXPECT_NEAR(qAlpha(faded.pixel(2, 97)), 128, 2);
    EXPECT_NEAR(qAlpha(faded.pixel(97, 2)), 128, 2);

    m_clock.advance(350ms);
    EXPECT_FALSE(prepared(frameIcon(true, true)).change);
    EXPECT_FALSE(m_transition.isAnimating());
}

TEST_F(AppIconPaintingFrameTest, ChangesInvolvingASceneFrameFade)
{
    AppIconPaintingFrame frame{frameIcon(false, false, true), kFrameAccent, filledWith(Qt::red)};
    m_transition.prepare(frame);
    frame.icon = frameIcon(true, true, true, true);
    m_transition.prepare(frame);
    m_clock.advance(350ms);
    frame.change.reset();
    m_transition.prepare(frame);
    ASSERT_TRUE(frame.change);
    frame.change->previous = {};
    EXPECT_FALSE(AppIconPaintingFrame::brushesIn(frame.icon, false));
    const QImage faded = renderFrame(frame);
    EXPECT_EQ(qAlpha(faded.pixel(2, 97)), qAlpha(faded.pixel(97, 2)));
}

TEST_F(AppIconPaintingFrameTest, TheHaloBreathesWithThePhase)
{
    EXPECT_DOUBLE_EQ(AppIconPaintingFrame::haloOpacity(0), 0.16);
    EXPECT_DOUBLE_EQ(AppIconPaintingFrame::haloOpacity(0.5), 0.5);
    ThemedIcon icon = frameIcon(true, true);
    icon.painting = m_activity;
    m_activity->startPainting(QStringList{QStringLiteral("app.a")});
    const AppIconPaintingFrame frame{icon, kFrameAccent, {}};
    // The centre is clear of the sparkles at these phases.
    EXPECT_NEAR(qAlpha(renderFrame(frame).pixel(50, 50)), 0.16 * 255, 2);
    m_sleeper.advance(AppSymbolActivity::tickInterval * 36);
    ASSERT_NEAR(m_activity->phase(), 0.5, 1e-9);
    EXPECT_NEAR(qAlpha(renderFrame(frame).pixel(50, 50)), 0.5 * 255, 2);
    // Clear at the halo's reach, measured on the shorter side from the frame's centre.
    EXPECT_EQ(qAlpha(renderFrame(frame, QSize(200, 100)).pixel(100 + 63, 50)), 0);
}

TEST_F(AppIconPaintingFrameTest, TheHaloLooksAlikeInEveryTarget)
{
    // A window's backing store and our own pictures, at whole pixels and between them: the glow
    // is the same, and a halo laid down in another target's format keeps its transparency.
    ThemedIcon icon = frameIcon(true, true);
    icon.painting = m_activity;
    m_activity->startPainting(QStringList{QStringLiteral("app.a")});
    const AppIconPaintingFrame frame{icon, kFrameAccent, {}};
    const auto drawn = [&](QImage::Format format, double offset) {
        QImage image(QSize(120, 120), format);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        frame.paint(painter, QRectF(10 + offset, 10 + offset, 100, 100));
        painter.end();
        return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    };
    for (const double offset : {0.0, 0.3}) {
        SCOPED_TRACE(testing::Message() << "at " << offset);
        const QImage ours = drawn(QImage::Format_RGBA8888_Premultiplied, offset);
        EXPECT_NEAR(qAlpha(ours.pixel(60, 60)), 0.16 * 255, 2);
        EXPECT_EQ(qAlpha(ours.pixel(2, 2)), 0);
        const QImage window = drawn(QImage::Format_ARGB32_Premultiplied, offset);
        int largest = 0;
        for (int y = 0; y < ours.height(); ++y) {
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = window.pixel(x, y);
                const QRgb b = ours.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(a) - qRed(b)),
                                    std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                                    std::abs(qAlpha(a) - qAlpha(b))});
            }
        }
        EXPECT_LE(largest, 2);
    }
}

TEST_F(AppIconPaintingFrameTest, SparklesRiseAQuarterCycleApartAndTheFirstKeepsItsColumn)
{
    for (const double phase : {0.0, 0.25, 0.6, 0.99}) {
        EXPECT_DOUBLE_EQ(AppIconPaintingFrame::sparkle(0, phase, 80).centre.x(), 0.15 * 80)
            << phase;
        EXPECT_NEAR(AppIconPaintingFrame::sparkle(0, phase, 80).centre.y(),
                    80 * (0.85 - 0.7 * phase), 1e-9);
    }
    const AppIconPaintingFrame::Sparkle second = AppIconPaintingFrame::sparkle(1, 0, 100);
    EXPECT_NEAR(second.centre.x(), 100 * (0.15 + 0.7 * 0.618), 1e-9);
    EXPECT_NEAR(second.centre.y(), 100 * (0.85 - 0.7 * 0.25), 1e-9);
    EXPECT_NEAR(second.opacity, std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(second.scale, 0.6 + 0.4 * std::sqrt(0.5), 1e-9);
    EXPECT_EQ(AppIconPaintingFrame::sparkleColor(ThemeColor(0, 1, 0.5)),
              QColor::fromRgbF(0.45f, 1.0f, 0.725f, 1.0f));
}

TEST_F(AppIconPaintingFrameTest, ReduceMotionShowsAStillOutlineAndNoHalo)
{
    ThemedIcon icon = frameIcon(true, true);
    icon.painting = m_activity;
    AppIconPaintingFrame frame{icon, kFrameAccent, {}};
    frame.reduceMotion = true;
    const QImage still = renderFrame(frame, QSize(140, 100)); // a square of 100, centred
    EXPECT_EQ(qAlpha(still.pixel(70, 50)), 0);
    // The stroke lies inside the square's border, 1.5 wide, at alpha 0.55.
    EXPECT_NEAR(qAlpha(still.pixel(70, 0)), 0.55 * 255, 3);
    EXPECT_GT(qAlpha(still.pixel(20, 50)), 0);
    EXPECT_EQ(qAlpha(still.pixel(20 + 3, 50)), 0);
    EXPECT_EQ(qAlpha(still.pixel(19, 50)), 0);
    // Corners rounded with a radius of 24: the square's corner itself stays clear.
    EXPECT_EQ(qAlpha(still.pixel(21, 1)), 0);
    EXPECT_GT(qAlpha(still.pixel(20 + 7, 7)), 0); // on the arc: 24 − 24/√2 ≈ 7
}

TEST_F(AppIconPaintingFrameTest, TheGlowFadesInAndOutWithThePainting)
{
    ThemedIcon icon = frameIcon(true, true);
    AppIconPaintingFrame frame = prepared(icon);
    EXPECT_EQ(frame.glowPresence, 0);
    icon.painting = m_activity;
    frame = prepared(icon);
    EXPECT_EQ(frame.glowPresence, 0);
    m_clock.advance(350ms);
    EXPECT_NEAR(prepared(icon).glowPresence, 0.5, 1e-9);
    m_clock.advance(350ms);
    EXPECT_EQ(prepared(icon).glowPresence, 1);

    icon.painting.reset();
    prepared(icon);
    m_clock.advance(350ms);
    frame = prepared(icon);
    EXPECT_NEAR(frame.glowPresence, 0.5, 1e-9);
    EXPECT_EQ(frame.fadingGlow, m_activity); // the glow still follows the activity as it fades
    m_clock.advance(350ms);
    frame = prepared(icon);
    EXPECT_EQ(frame.glowPresence, 0);
    EXPECT_FALSE(frame.fadingGlow);
    EXPECT_FALSE(m_transition.isAnimating());
}

} // namespace
} // namespace brivel::test
