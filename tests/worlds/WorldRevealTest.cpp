// SPDX-License-Identifier: MIT
#include "desktop/layer/WorldReveal.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace brivel {
namespace {

using WorldReveal::Bloom;

// An opaque scene of `size` points at `ratio`: black on the left half, white on the right, or
// one grey all over, so brightening and blurring each show in the centre pixels.
QImage revealScene(QSize size, double ratio, bool split)
{
    QImage scene(size * ratio, QImage::Format_RGBA8888_Premultiplied);
    scene.fill(split ? Qt::black : QColor(100, 100, 100));
    if (split) {
        QPainter painter(&scene);
        painter.fillRect(
            QRect(scene.width() / 2, 0, scene.width() - scene.width() / 2, scene.height()),
            Qt::white);
    }
    scene.setDevicePixelRatio(ratio);
    return scene;
}

double revealDistance(const QImage &image, int x, int y) // in points, from the centre
{
    return std::hypot(x + 0.5 - image.width() / 2.0, y + 0.5 - image.height() / 2.0)
           / image.devicePixelRatio();
}

TEST(WorldReveal, ReduceMotionFadesInsteadOfBlooming)
{
    EXPECT_EQ(WorldReveal::transition(true), WorldReveal::Transition::Opacity);
    EXPECT_EQ(WorldReveal::transition(false), WorldReveal::Transition::Bloom);
}

TEST(WorldReveal, StartsAsABrightBlurredOnePointDisc)
{
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const Bloom start{0};
        EXPECT_DOUBLE_EQ(start.brightness(), 0.18);
        EXPECT_DOUBLE_EQ(start.blurRadius(), 12);
        EXPECT_EQ(start.maskRadius({300, 200}), 1);

        const QImage grey = start.applied(revealScene({300, 200}, ratio, false));
        ASSERT_EQ(grey.size(), QSize(300, 200) * ratio);
        EXPECT_EQ(grey.devicePixelRatio(), ratio);
        int shown = 0;
        for (int y = 0; y < grey.height(); ++y) {
            for (int x = 0; x < grey.width(); ++x) {
                const QColor px = grey.pixelColor(x, y);
                if (px.alpha() == 0)
                    continue;
                ++shown;
                EXPECT_LT(revealDistance(grey, x, y), 1.0) << x << "," << y;
            }
        }
        EXPECT_GT(shown, 0);
        // Grey 100 raised by 0.18 × 255, whatever share of the pixel the mask lets through
        // (pixelColor undoes the premultiplication).
        const QColor centre = grey.pixelColor(grey.width() / 2, grey.height() / 2);
        ASSERT_GT(centre.alpha(), 0);
        EXPECT_NEAR(centre.red(), 100 + 0.18 * 255, 2);

        // Across a black-white edge through the centre the disc shows a blend of both sides.
        const QImage split = start.applied(revealScene({300, 200}, ratio, true));
        const QColor left = split.pixelColor(split.width() / 2 - 1, split.height() / 2);
        const QColor right = split.pixelColor(split.width() / 2, split.height() / 2);
        ASSERT_GT(left.alpha(), 0);
        ASSERT_GT(right.alpha(), 0);
        EXPECT_GT(left.red(), 0.3 * 255); // brightened black alone would read 0.18
        EXPECT_LT(right.red(), 0.95 * 255);
    }
}

TEST(WorldReveal, EndsSharpAndWhollyShownWithinTheInnerStop)
{
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage scene = revealScene({320, 180}, ratio, true);
        const Bloom end{1};
        EXPECT_EQ(end.brightness(), 0);
        EXPECT_EQ(end.blurRadius(), 0);
        const QImage shown = end.applied(scene);
        const double halfDiagonal = std::hypot(320, 180) / 2;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const double distance = revealDistance(shown, x, y);
                if (distance <= 0.8775 * halfDiagonal) {
                    ASSERT_EQ(shown.pixel(x, y), scene.pixel(x, y)) << x << "," << y;
                }
            }
        }
        // The corners sit at 1 / 1.35 of the radius, in the fading band: about three quarters.
        EXPECT_NEAR(shown.pixelColor(0, 0).alpha(), 255 * (1 - (1 / 1.35 - 0.65) / 0.35), 3);
        EXPECT_NEAR(shown.pixelColor(shown.width() - 1, shown.height() - 1).alpha(), 189, 3);
    }
}

TEST(WorldReveal, HalfwayTheDiscScalesWithTheDiagonal)
{
    const Bloom half{0.5};
    EXPECT_DOUBLE_EQ(half.maskRadius({400, 300}), 0.5 * 250 * 1.35);
    const QImage shown = half.applied(revealScene({400, 300}, 1, false));
    const double radius = half.maskRadius({400, 300});
    for (int y = 0; y < shown.height(); y += 3) {
        for (int x = 0; x < shown.width(); x += 3) {
            if (revealDistance(shown, x, y) >= radius) {
                ASSERT_EQ(qAlpha(shown.pixel(x, y)), 0) << x << "," << y;
            }
        }
    }
    EXPECT_NEAR(shown.pixelColor(200, 150).red(), 100 + 0.09 * 255, 1);
    EXPECT_TRUE(half.applied(QImage()).isNull());
}

TEST(WorldReveal, PaintDrawsTheBloomedSceneIntoItsRectangle)
{
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage scene = revealScene({200, 150}, ratio, true);
        QImage painted(QSize(260, 200) * ratio, QImage::Format_RGBA8888_Premultiplied);
        painted.setDevicePixelRatio(ratio);
        painted.fill(Qt::blue);
        QImage expected = painted;
        const QRectF rect(30, 20, 200, 150);
        const Bloom half{0.4};
        {
            QPainter painter(&painted);
            half.paint(painter, rect, scene);
        }
        {
            QPainter painter(&expected);
            painter.drawImage(rect, half.applied(scene));
        }
        EXPECT_EQ(painted, expected);
        EXPECT_EQ(painted.pixelColor(0, 0), QColor(Qt::blue)); // outside the rectangle
    }
}

TEST(WorldReveal, TheMaskGradientMasksAsTheAppliedBloomDoes)
{
    const QImage scene = revealScene({240, 160}, 1, true);
    const Bloom end{1};
    QImage layered = scene.copy();
    {
        QPainter painter(&layered);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(QRectF(0, 0, 240, 160), end.maskGradient(QRectF(0, 0, 240, 160)));
    }
    const QImage applied = end.applied(scene);
    for (const QPoint at : {QPoint(120, 80), QPoint(0, 0), QPoint(239, 159), QPoint(10, 80)}) {
        SCOPED_TRACE(at.x());
        EXPECT_NEAR(qAlpha(layered.pixel(at)), qAlpha(applied.pixel(at)), 3);
    }
}

} // namespace
} // namespace brivel
