// SPDX-License-Identifier: MIT
#include "symbols/AppIconTinter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

// A picture of four vertical bands, black to white, opaque.
QImage tinterBands(int width = 240, int height = 240)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    QPainter painter(&image);
    for (int band = 0; band < 4; ++band)
        painter.fillRect(band * width / 4, 0, width / 4, height,
                         QColor::fromRgbF(band / 3.0, band / 3.0, band / 3.0));
    painter.end();
    return image;
}

QImage tinterSolid(QColor color, int side = 64)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return image;
}

const DockTintColors kTinterColors{ThemeColor(0.2, 0.1, 0, 1), ThemeColor(1, 0.85, 0.4, 1),
                                   ThemeColor(0.3, 0.6, 1, 1)};

TEST(AppIconTinter, TheBlendKeepsAtLeastFortyPercentOfTheTint)
{
    EXPECT_DOUBLE_EQ(AppIconTinter::blendTime(0), 0.4);
    EXPECT_DOUBLE_EQ(AppIconTinter::blendTime(-2), 0.4);
    EXPECT_DOUBLE_EQ(AppIconTinter::blendTime(0.5), 0.7);
    EXPECT_DOUBLE_EQ(AppIconTinter::blendTime(3), 1.0);

    // Gold at 3 is the whole chain: black becomes the shadow, white the highlight.
    const QImage black = tinterSolid(Qt::black);
    const QImage white = tinterSolid(Qt::white);
    const QColor dark = AppIconTinter::applyDockTint(black, DockTintEffect::Gold, kTinterColors, 3)
                            .pixelColor(10, 10);
    EXPECT_NEAR(dark.redF(), 0.2, 0.01);
    EXPECT_NEAR(dark.greenF(), 0.1, 0.01);
    const QColor light = AppIconTinter::applyDockTint(white, DockTintEffect::Duotone, kTinterColors,
                                                      3)
                             .pixelColor(10, 10);
    EXPECT_NEAR(light.blueF(), 0.4, 0.01);

    // At 0, 40 % of the tint over 60 % of the input.
    const QColor mixed = AppIconTinter::applyDockTint(white, DockTintEffect::Gold, kTinterColors, 0)
                             .pixelColor(10, 10);
    EXPECT_NEAR(mixed.blueF(), 0.6 + 0.4 * 0.4, 0.01);
    EXPECT_EQ(mixed.alpha(), 255);
}

TEST(AppIconTinter, GammaAndSepiaBrightenAndWarmAGrey)
{
    const QImage grey = tinterSolid(QColor::fromRgbF(0.5, 0.5, 0.5));
    const QColor sepia = AppIconTinter::applyDockTint(grey, DockTintEffect::Sepia, kTinterColors, 1)
                             .pixelColor(5, 5);
    EXPECT_GT(sepia.red(), sepia.green());
    EXPECT_GT(sepia.green(), sepia.blue());
    EXPECT_GT(sepia.blueF(), 0.5); // a gamma of 0.6 lifts the mid-tones before the tone

    // A transparent pixel stays transparent.
    const QImage clear = tinterSolid(Qt::transparent);
    for (const DockTintEffect effect :
         {DockTintEffect::Gold, DockTintEffect::Sepia, DockTintEffect::Pixelate})
        EXPECT_EQ(
            AppIconTinter::applyDockTint(clear, effect, kTinterColors, 1).pixelColor(3, 3).alpha(),
            0);
}

TEST(AppIconTinter, GlowSpreadsLightBeyondTheIconsShape)
{
    QImage dot(256, 256, QImage::Format_RGBA8888_Premultiplied);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.fillRect(96, 96, 64, 64, QColor(100, 100, 100));
    painter.end();
    const QImage glow = AppIconTinter::applyDockTint(dot, DockTintEffect::Glow, kTinterColors, 1);
    ASSERT_EQ(glow.size(), dot.size());
    EXPECT_GT(glow.pixelColor(90, 128).alpha(), 0) << "the bloom reaches past the edge";
    EXPECT_EQ(glow.pixelColor(5, 5).alpha(), 0);
    const QColor centre = glow.pixelColor(128, 128);
    EXPECT_GT(centre.blue(), centre.red()) << "tinted toward the glow colour";
}

TEST(AppIconTinter, PixellateMakesBlocksFromTheCentre)
{
    EXPECT_DOUBLE_EQ(AppIconTinter::pixellateScale(240, 0), 10);
    EXPECT_DOUBLE_EQ(AppIconTinter::pixellateScale(240, 1), 240.0 / 14);
    EXPECT_DOUBLE_EQ(AppIconTinter::pixellateScale(240, 2), 240 * (1.0 / 24 + 10.0 / 168));

    // A horizontal ramp at strength 0: blocks of exactly 10 pixels, boundaries on the centre.
    QImage ramp(240, 24, QImage::Format_RGBA8888_Premultiplied);
    for (int x = 0; x < 240; ++x)
        for (int y = 0; y < 24; ++y)
            ramp.setPixelColor(x, y, QColor(x, 255 - x, 0));
    const QImage blocks = AppIconTinter::applyDockTint(ramp, DockTintEffect::Pixelate,
                                                       kTinterColors, 0);
    for (int x = 0; x < 240; ++x) {
        SCOPED_TRACE(x);
        const int blockStart = x / 10 * 10;
        EXPECT_EQ(blocks.pixel(x, 3), blocks.pixel(blockStart, 3));
        if (x % 10 == 0 && x > 0) {
            EXPECT_NE(blocks.pixel(x, 3), blocks.pixel(x - 1, 3));
        }
    }
    // Not blended: exactly the sampled colours.
    EXPECT_EQ(blocks.pixel(0, 0), ramp.pixel(5, 6));
}

TEST(AppIconTinter, EveryEffectKeepsThePicturesSize)
{
    const QImage bands = tinterBands(200, 120);
    for (const DockTintEffect effect :
         {DockTintEffect::Gold, DockTintEffect::Sepia, DockTintEffect::Duotone,
          DockTintEffect::Pixelate, DockTintEffect::Glow}) {
        SCOPED_TRACE(rawValue(effect).toStdString());
        EXPECT_EQ(AppIconTinter::applyDockTint(bands, effect, kTinterColors, 0.45).size(),
                  bands.size());
    }
    EXPECT_TRUE(
        AppIconTinter::applyDockTint(QImage(), DockTintEffect::Gold, kTinterColors, 1).isNull());
}

} // namespace
} // namespace brivel::test
