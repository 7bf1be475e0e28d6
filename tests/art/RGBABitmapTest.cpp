// SPDX-License-Identifier: MIT
#include "art/pixels/RGBABitmap.h"

#include "TestPictures.h"
#include "platform/files/ImageDecoding.h"

#include <QColorSpace>

#include <gtest/gtest.h>

#include <algorithm>

namespace brivel {
namespace {

using test::canvas;
using test::Rgba;

RGBABitmap bitmapOf(int width, int height, std::initializer_list<std::uint8_t> bytes)
{
    RGBABitmap bitmap{width, height, bytes};
    return bitmap;
}

TEST(RGBABitmap, InitDrawsAtTheRequestedSizeOrNone)
{
    const auto one = RGBABitmap::init(canvas(1, 1, Qt::red));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->width, 1);
    EXPECT_EQ(one->height, 1);
    EXPECT_EQ(one->pixels, (std::vector<std::uint8_t>{255, 0, 0, 255}));

    EXPECT_FALSE(RGBABitmap::init(canvas(4, 4), 0, 4));
    EXPECT_FALSE(RGBABitmap::init(canvas(4, 4), 4, -1));
    EXPECT_FALSE(RGBABitmap::init(QImage()));

    // A 100 × 50 picture is stretched over every row of a 256 × 256 bitmap.
    const auto stretched = RGBABitmap::init(canvas(100, 50, Qt::blue), 256, 256);
    ASSERT_TRUE(stretched);
    for (int y : {0, 128, 255})
        EXPECT_EQ(stretched->alphaAt(y * 256 + 128), 255) << "row " << y;
}

TEST(RGBABitmap, InitPremultipliesAndConvertsToSRGB)
{
    QImage straight(2, 1, QImage::Format_RGBA8888);
    straight.setPixelColor(0, 0, QColor(255, 0, 0, 128));
    straight.setPixelColor(1, 0, QColor(0, 0, 0, 0));
    const auto bitmap = RGBABitmap::init(straight);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixels[3], 128);
    EXPECT_LE(bitmap->pixels[0], bitmap->pixels[3]);

    QImage wide = canvas(1, 1, QColor(200, 100, 50));
    wide.setColorSpace(QColorSpace::DisplayP3);
    const auto converted = RGBABitmap::init(wide);
    ASSERT_TRUE(converted);
    EXPECT_GT(converted->pixels[0], 200) << "the same P3 bytes are a more saturated sRGB red";
    EXPECT_LT(converted->pixels[2], 50);
}

TEST(RGBABitmap, InitHoldsTheBytesQtsConversionGivesForEveryDecodedFormat)
{
    // Every colour value under every alpha, and a row of odd width, in each format a decoder
    // hands over: the bitmap's bytes are exactly those of the picture converted to its format.
    QImage straight(257, 256, QImage::Format_ARGB32);
    for (int alpha = 0; alpha < 256; ++alpha) {
        auto *row = reinterpret_cast<QRgb *>(straight.scanLine(alpha));
        for (int value = 0; value < 257; ++value)
            row[value] = qRgba(value % 256, 255 - value % 256, (value * 7) % 256, alpha);
    }
    for (const QImage::Format format :
         {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32,
          QImage::Format_RGBA8888, QImage::Format_RGB888}) {
        SCOPED_TRACE(int(format));
        const QImage picture = straight.convertToFormat(format);
        const QImage expected = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        const auto bitmap = RGBABitmap::init(picture);
        ASSERT_TRUE(bitmap);
        ASSERT_EQ(bitmap->pixels.size(), std::size_t(257 * 256 * 4));
        bool same = true;
        for (int y = 0; y < 256 && same; ++y)
            same = std::equal(expected.constScanLine(y), expected.constScanLine(y) + 257 * 4,
                              bitmap->pixels.data() + std::size_t(y) * 257 * 4);
        EXPECT_TRUE(same);
    }
}

TEST(RGBABitmap, DecodeGivesTheBitmapOfTheDecodedPicture)
{
    // Every colour value under every alpha, as files of each kind a decoder reads: with alpha and
    // without (decoded into the bitmap's own bytes), grey (decoded apart, then converted), and in
    // another colour space (converted to sRGB after the decode).
    QImage straight(257, 256, QImage::Format_ARGB32);
    for (int alpha = 0; alpha < 256; ++alpha) {
        auto *row = reinterpret_cast<QRgb *>(straight.scanLine(alpha));
        for (int value = 0; value < 257; ++value)
            row[value] = qRgba(value % 256, 255 - value % 256, (value * 7) % 256, alpha);
    }
    QImage wide = straight;
    wide.setColorSpace(QColorSpace::DisplayP3);
    const QImage pictures[] = {straight, straight.convertToFormat(QImage::Format_RGB32),
                               straight.convertToFormat(QImage::Format_Grayscale8), wide};
    for (const QImage &picture : pictures) {
        SCOPED_TRACE(int(picture.format()));
        const QByteArray png = test::encoded(picture, "PNG");
        const std::optional<RGBABitmap> decoded = RGBABitmap::decode(png);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded, RGBABitmap::init(decodeImage(png)));
    }
    EXPECT_FALSE(RGBABitmap::decode(QByteArrayLiteral("no picture")));
    EXPECT_FALSE(RGBABitmap::decode({}));
}

TEST(RGBABitmap, ColorUnpremultipliesAndClamps)
{
    const RGBABitmap bitmap = bitmapOf(3, 1,
                                       {128, 0, 0, 128, /**/ 9, 9, 9, 0, /**/ 200, 10, 0, 100});
    const ThemeColor half = bitmap.color(0, 0);
    EXPECT_DOUBLE_EQ(half.red(), 1.0);
    EXPECT_DOUBLE_EQ(half.green(), 0.0);
    EXPECT_DOUBLE_EQ(half.blue(), 0.0);
    EXPECT_NEAR(half.alpha(), 0.502, 0.001);
    EXPECT_EQ(bitmap.color(1, 0), ThemeColor(0, 0, 0, 0)) << "alpha 0 reads as all zeros";
    EXPECT_DOUBLE_EQ(bitmap.color(2, 0).red(), 1.0) << "a colour byte above its alpha is clamped";
    EXPECT_EQ(bitmap.color(3, 0), ThemeColor(0, 0, 0, 0)) << "outside the bitmap";
    EXPECT_EQ(bitmap.color(-1, 0), ThemeColor(0, 0, 0, 0));
}

BoolMask filledMask(int width, int height)
{
    return BoolMask(std::size_t(width) * height, true);
}

TEST(RGBABitmap, ErodeKeepsOnlyWholeSquares)
{
    const BoolMask two = RGBABitmap::erode(filledMask(10, 10), 10, 10, 2);
    ASSERT_EQ(two.size(), 100u);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(two[y * 10 + x], x >= 2 && x <= 7 && y >= 2 && y <= 7) << x << "," << y;
    }
    const BoolMask five = RGBABitmap::erode(filledMask(10, 10), 10, 10, 5);
    EXPECT_EQ(std::count(five.begin(), five.end(), true), 0);

    // One false entry removes every pixel whose square covers it.
    BoolMask holed = filledMask(9, 9);
    holed[4 * 9 + 4] = false;
    const BoolMask eroded = RGBABitmap::erode(holed, 9, 9, 1);
    EXPECT_FALSE(eroded[3 * 9 + 3]);
    EXPECT_FALSE(eroded[5 * 9 + 5]);
    EXPECT_TRUE(eroded[2 * 9 + 2]);
    EXPECT_TRUE(eroded[6 * 9 + 6]);

    EXPECT_TRUE(RGBABitmap::erode(filledMask(10, 10), 10, 9, 1).empty()) << "wrong length";
    EXPECT_EQ(RGBABitmap::erode(filledMask(4, 4), 4, 4, 0), filledMask(4, 4));
}

TEST(RGBABitmap, ApplyMaskCutsWithSoftRims)
{
    QImage picture = canvas(16, 16, QColor(200, 100, 50));
    const RGBABitmap bitmap = *RGBABitmap::init(picture);

    const QImage whole = bitmap.applyMask(ByteMask(256, 255));
    EXPECT_EQ(*RGBABitmap::init(whole), bitmap) << "an all-255 mask changes nothing";

    const QImage none = bitmap.applyMask(ByteMask(256, 0));
    const RGBABitmap cleared = *RGBABitmap::init(none);
    EXPECT_TRUE(
        std::all_of(cleared.pixels.begin(), cleared.pixels.end(), [](auto b) { return b == 0; }));

    // A half mask: nothing is eroded-solid at the edge, so the rim takes the mask's alpha,
    // while the interior keeps the picture's own.
    const RGBABitmap halved = *RGBABitmap::init(bitmap.applyMask(ByteMask(256, 128)));
    EXPECT_EQ(test::pixelAt(halved.makeImage(), 0, 0), (Rgba{100, 50, 25, 128}));
    EXPECT_EQ(test::pixelAt(halved.makeImage(), 8, 8), (Rgba{200, 100, 50, 255}));

    EXPECT_TRUE(bitmap.applyMask(ByteMask(255, 255)).isNull());
    EXPECT_TRUE(bitmap.applyMask({}).isNull());
}

TEST(RGBABitmap, GateMaskDropsPixelsBelowTheFloor)
{
    const RGBABitmap bitmap = bitmapOf(3, 1, {0, 0, 0, 0, /**/ 100, 0, 0, 128, /**/ 1, 2, 3, 255});
    const ByteMask mask{10, 20, 30};
    EXPECT_EQ(bitmap.gateMask(mask, 0), mask);
    EXPECT_EQ(bitmap.gateMask(mask, 255), (ByteMask{0, 0, 30}));
    EXPECT_EQ(bitmap.gateMask(mask, 128), (ByteMask{0, 20, 30}));
    EXPECT_TRUE(bitmap.gateMask(ByteMask{1, 2, 3, 4}, 0).empty()) << "more entries than pixels";
}

TEST(RGBABitmap, BorderFloodStopsAtPixelsThatFailTheTest)
{
    // A closed ring of opaque pixels: the outside is reached, the hole inside is not.
    QImage picture = canvas(7, 7);
    test::paintRect(picture, QRect(1, 1, 5, 5), Qt::black);
    test::paintRect(picture, QRect(2, 2, 3, 3), Qt::transparent);
    const RGBABitmap bitmap = *RGBABitmap::init(picture);
    const BoolMask reached = bitmap.borderFlood([&](int i) { return bitmap.alphaAt(i) == 0; });
    EXPECT_TRUE(reached[0]);
    EXPECT_FALSE(reached[1 * 7 + 1]);
    EXPECT_FALSE(reached[3 * 7 + 3]) << "enclosed hole";
    EXPECT_EQ(std::count(reached.begin(), reached.end(), true), 24);

    EXPECT_TRUE(RGBABitmap{}.borderFlood([](int) { return true; }).empty());
}

TEST(RGBABitmap, MakeImageRoundTripsAndRefusesInconsistentBitmaps)
{
    const RGBABitmap bitmap = bitmapOf(2, 1, {10, 20, 30, 40, /**/ 255, 255, 255, 255});
    EXPECT_EQ(*RGBABitmap::init(bitmap.makeImage()), bitmap);
    EXPECT_TRUE(bitmapOf(2, 2, {1, 2, 3, 4}).makeImage().isNull());
    EXPECT_TRUE(RGBABitmap{}.makeImage().isNull());
    EXPECT_EQ(bitmap.croppedImage(1, 0, 5, 5).size(), QSize(1, 1)) << "clipped to the bitmap";
    EXPECT_TRUE(bitmap.croppedImage(2, 0, 1, 1).isNull());
}

} // namespace
} // namespace brivel
