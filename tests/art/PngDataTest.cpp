// SPDX-License-Identifier: MIT
#include "art/pixels/PngData.h"
#include "platform/files/ImageDecoding.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// Qt's own encoder, the reference for what a quick file must decode to.
QByteArray qtPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

// A picture with every kind of pixel a painted object has: clear, solid, and a soft rim of
// every alpha, over rows and columns that change (so the row filter has work to do). Taller
// than the strips the encoder converts at a time.
QImage paintedObject(QImage::Format format)
{
    QImage image(90, 150, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = x < 10 ? 0 : x > 80 ? 255 : (x * 37 + y * 11) % 256;
            image.setPixel(x, y, qRgba((x * 7) % 256, (y * 5) % 256, (x * y) % 256, alpha));
        }
    }
    image = image.convertToFormat(format);
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

TEST(PngData, QuickFilesDecodeToWhatQtsEncoderWrites)
{
    const QImage::Format formats[] = {
        QImage::Format_RGBA8888_Premultiplied,
        QImage::Format_ARGB32_Premultiplied,
        QImage::Format_ARGB32,
        QImage::Format_RGBA8888,
        QImage::Format_RGB32,
        QImage::Format_RGBX8888,
        QImage::Format_Grayscale8, // not taken by the quick path: Qt's encoder writes it
    };
    for (const QImage::Format format : formats) {
        SCOPED_TRACE(int(format));
        QImage image = paintedObject(format);
        image.setDotsPerMeterX(5000);
        image.setDotsPerMeterY(4000);
        const std::optional<QByteArray> quick = pngData(image);
        ASSERT_TRUE(quick);
        const QImage decoded = decodeImage(*quick);
        const QImage reference = decodeImage(qtPng(image));
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(decoded.format(), reference.format());
        EXPECT_EQ(decoded, reference);
        EXPECT_EQ(decoded.colorSpace(), reference.colorSpace());
        EXPECT_EQ(decoded.dotsPerMeterX(), 5000);
        EXPECT_EQ(decoded.dotsPerMeterY(), 4000);
        // The smallest packing is Qt's encoder at its best: the same picture.
        EXPECT_EQ(decodeImage(*pngData(image, PngPacking::Smallest)), reference);
    }
}

TEST(PngData, KeepsWhatOnlyQtsEncoderWrites)
{
    // A picture in another colour space keeps its profile; one with text keeps its text.
    QImage wide = paintedObject(QImage::Format_ARGB32);
    wide.setColorSpace(QColorSpace::DisplayP3);
    EXPECT_EQ(QImage::fromData(*pngData(wide)).colorSpace(), QColorSpace(QColorSpace::DisplayP3));

    QImage described = paintedObject(QImage::Format_ARGB32_Premultiplied);
    described.setText(QStringLiteral("Description"), QStringLiteral("a lantern"));
    EXPECT_EQ(QImage::fromData(*pngData(described)).text(QStringLiteral("Description")),
              QStringLiteral("a lantern"));

    EXPECT_FALSE(pngData(QImage()));
}

} // namespace
} // namespace brivel
