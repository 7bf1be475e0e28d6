// SPDX-License-Identifier: MIT
#include "art/pixels/OpaqueBounds.h"

#include <QImage>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

using Extent = std::optional<std::pair<double, double>>;

QImage clearImage(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    image.fill(Qt::transparent);
    return image;
}

TEST(MeasureOpaqueBounds, CountsPixelsFromAlpha25)
{
    QImage image = clearImage(100, 50, QImage::Format_ARGB32);
    image.setPixelColor(40, 30, QColor(255, 0, 0, 25));
    EXPECT_EQ(measureOpaqueBounds(image), Extent({0.01, 0.02}));

    image.setPixelColor(40, 30, QColor(255, 0, 0, 24));
    EXPECT_EQ(measureOpaqueBounds(image), std::nullopt);
}

TEST(MeasureOpaqueBounds, SpansFromTheFirstToTheLastCountingPixel)
{
    QImage image = clearImage(100, 50, QImage::Format_RGBA8888_Premultiplied);
    image.setPixelColor(10, 5, Qt::black);
    image.setPixelColor(59, 44, QColor(0, 0, 0, 200));
    image.setDevicePixelRatio(2); // measured in pixels all the same
    EXPECT_EQ(measureOpaqueBounds(image), Extent({0.5, 0.8}));
}

TEST(MeasureOpaqueBounds, OpaqueEmptyAndClearImages)
{
    QImage opaque(7, 3, QImage::Format_RGB32);
    opaque.fill(Qt::white);
    EXPECT_EQ(measureOpaqueBounds(opaque), Extent({1.0, 1.0}));
    EXPECT_EQ(measureOpaqueBounds(QImage()), std::nullopt);
    EXPECT_EQ(measureOpaqueBounds(clearImage(16, 16, QImage::Format_ARGB32)), std::nullopt);
}

} // namespace
} // namespace brivel::test
