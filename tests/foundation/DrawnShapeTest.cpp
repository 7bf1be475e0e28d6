// SPDX-License-Identifier: MIT
#include "foundation/DrawnShape.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// The pixels a window is shaped to, as Qt's own alpha mask finds them.
QRegion maskedPixels(const QImage &image)
{
    return QRegion(QBitmap::fromImage(image.createAlphaMask(Qt::ThresholdAlphaDither)));
}

QImage paintedObject(QImage::Format format)
{
    QImage image(97, 61, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 120, 40));
    painter.drawEllipse(QRectF(3.3, 4.6, 60.2, 50.1));
    // A ring with a hole, a hairline and a soft edge: spans that split and join row by row.
    QPainterPath ring;
    ring.addEllipse(QRectF(50, 10, 40, 40));
    ring.addEllipse(QRectF(60, 20, 20, 20));
    painter.setBrush(QColor(20, 40, 200, 200));
    painter.drawPath(ring);
    painter.setPen(QPen(QColor(0, 0, 0, 130), 0.7));
    painter.drawLine(QPointF(0, 60), QPointF(96, 0));
    QLinearGradient fade(0, 0, 97, 0);
    fade.setColorAt(0, QColor(0, 0, 0, 0));
    fade.setColorAt(1, QColor(0, 0, 0, 255));
    painter.fillRect(QRectF(0, 55, 97, 6), fade);
    return image;
}

QImage noise(QImage::Format format)
{
    QImage image(40, 33, format);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alphas around the half mark, where the threshold decides.
            const int alpha = 120 + int(random.bounded(16));
            image.setPixelColor(x, y, QColor(10, 20, 30, alpha));
        }
    }
    return image;
}

TEST(DrawnShape, AnImagesShapeIsThePixelsItsAlphaMaskKeeps)
{
    QImage clear(16, 16, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    QImage opaque(16, 9, QImage::Format_ARGB32_Premultiplied);
    opaque.fill(Qt::red);
    const struct
    {
        const char *name;
        QImage image;
    } cases[] = {
        {"painted", paintedObject(QImage::Format_ARGB32_Premultiplied)},
        {"painted, unpremultiplied", paintedObject(QImage::Format_ARGB32)},
        {"painted, byte order of our bitmaps",
         paintedObject(QImage::Format_RGBA8888_Premultiplied)},
        {"alpha around the half mark", noise(QImage::Format_ARGB32_Premultiplied)},
        {"alpha around the half mark, RGBA", noise(QImage::Format_RGBA8888)},
        {"clear", clear},
        {"opaque", opaque},
        {"a part of a larger image",
         paintedObject(QImage::Format_ARGB32_Premultiplied).copy(11, 7, 60, 40)},
    };
    for (const auto &c : cases) {
        const QRegion shape = DrawnShape::ofImage(c.image, QPoint(5, -3));
        const QRegion want = maskedPixels(c.image).translated(5, -3);
        EXPECT_TRUE((shape ^ want).isEmpty()) << c.name;
        // Its bands hold together: a region made of it unites and subtracts as any other.
        const QRegion corner(0, 0, 3, 3);
        EXPECT_TRUE((((shape | corner) - corner) ^ (want - corner)).isEmpty()) << c.name;
    }
}

TEST(DrawnShape, AnImageAtTwiceThePixelsIsShapedInPoints)
{
    QImage image = paintedObject(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    const QRegion want =
        QTransform::fromScale(0.5, 0.5).map(maskedPixels(image)).translated(10, 20);
    EXPECT_TRUE((DrawnShape::ofImage(image, QPoint(10, 20)) ^ want).isEmpty());
}

} // namespace
} // namespace brivel
