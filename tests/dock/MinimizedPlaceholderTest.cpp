// SPDX-License-Identifier: MIT
#include "symbols/MinimizedPlaceholder.h"

#include "foundation/MeasuredBounds.h"

#include <QImage>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

TEST(MinimizedPlaceholder, ColoursComeFromTheFrameWithoutAMaterial)
{
    const auto grey = MinimizedPlaceholder::colors(std::nullopt, ThemeColor(0.5, 0.5, 0.5, 1),
                                                   ThemeColor(1, 0, 0, 1));
    EXPECT_EQ(grey.body, ThemeColor(0.5, 0.5, 0.5, 1));
    EXPECT_EQ(grey.light, ThemeColor(0.75, 0.75, 0.75, 1));
    EXPECT_EQ(grey.dark, ThemeColor(0.25, 0.25, 0.25, 1));
    EXPECT_EQ(grey.glow, ThemeColor(0.75, 0.25, 0.25, 1));

    const auto faint = MinimizedPlaceholder::colors(std::nullopt, ThemeColor(0.5, 0.5, 0.5, 0.4),
                                                    ThemeColor(1, 1, 1, 1));
    EXPECT_DOUBLE_EQ(faint.light.alpha(), 0.7);
    EXPECT_DOUBLE_EQ(faint.dark.alpha(), 0.7);

    const FolderFrameMaterial wood{QStringLiteral("walnut"), ThemeColor(0.8, 0.6, 0.4, 1),
                                   ThemeColor(0.5, 0.3, 0.2, 1), ThemeColor(0.2, 0.1, 0.05, 1)};
    const auto material = MinimizedPlaceholder::colors(wood, ThemeColor(0, 0, 0, 1),
                                                       ThemeColor(0, 0, 1, 1));
    EXPECT_EQ(material.light, wood.light);
    EXPECT_EQ(material.body, wood.body);
    EXPECT_EQ(material.dark, wood.dark);
}

TEST(MinimizedPlaceholder, IsDrawnOncePerColoursAt128PointsWithItsBounds)
{
    const ThemeColor frame(0.35, 0.3, 0.6, 1);
    const ThemeColor accent(1, 0.7, 0.1, 1);
    const PaintedImage image = MinimizedPlaceholder::render(std::nullopt, frame, accent);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelSize(), QSize(256, 256));
    EXPECT_EQ(image.size(), QSizeF(128, 128));
    EXPECT_EQ(MinimizedPlaceholder::render(std::nullopt, frame, accent), image);
    EXPECT_NE(MinimizedPlaceholder::render(std::nullopt, frame, ThemeColor(0, 1, 0, 1)), image);

    const std::optional<ObjectBounds> bounds = MeasuredBounds::attached(image);
    ASSERT_TRUE(bounds);
    EXPECT_NEAR(bounds->widthShare, 0.68, 0.08);
    EXPECT_GT(bounds->heightShare, 0.6);

    // Corners clear; the front card's pane, lowest of the three, glows.
    const QImage pixels = image.image();
    const auto colors = MinimizedPlaceholder::colors(std::nullopt, frame, accent);
    EXPECT_EQ(qAlpha(pixels.pixel(2, 2)), 0);
    const QColor front = pixels.pixelColor(128, 150);
    EXPECT_NEAR(front.redF(), colors.glow.red(), 0.02);
    EXPECT_NEAR(front.greenF(), colors.glow.green(), 0.02);
}

} // namespace
} // namespace brivel::test
