// SPDX-License-Identifier: MIT
#include "dock/shelf/ShelfCanvas.h"

#include "art/pixels/GaussianBlur.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace brivel::test {
namespace {

// The turn of a vertical Dock: a painter point (x, y) lands at (width − y, x).
TEST(RecordingShelfCanvas, RecordsTheTransformInForceAndRestoresIt)
{
    RecordingShelfCanvas canvas;
    canvas.save();
    canvas.translate(70, 0);
    canvas.rotate(90);
    canvas.strokeLine(QLineF(0, 0.75, 900, 0.75), ThemeColor(1, 0, 0), 1.5);
    canvas.restore();
    canvas.fillRect(QRectF(0, 0, 5, 5), ThemeColor(0, 1, 0));

    const QList<ShelfCanvasOp> lines = canvas.ops(ShelfCanvasOp::Kind::StrokeLine);
    ASSERT_EQ(lines.size(), 1);
    const QPointF start = lines.front().transform.map(QPointF(10, 3));
    EXPECT_NEAR(start.x(), 67, 1e-9);
    EXPECT_NEAR(start.y(), 10, 1e-9);
    EXPECT_EQ(lines.front().color(), ThemeColor(1, 0, 0));
    EXPECT_EQ(lines.front().width, 1.5);
    EXPECT_TRUE(canvas.ops().back().transform.isIdentity());
    EXPECT_EQ(canvas.ops().size(), 6);
}

ThemeColor canvasPixel(const QImage &image, QPointF logical)
{
    const QPoint device = (logical * image.devicePixelRatio()).toPoint();
    const QColor c = image.pixelColor(device);
    return ThemeColor(c.redF(), c.greenF(), c.blueF(), c.alphaF());
}

QImage transparentCanvasImage(double ratio)
{
    QImage image(QSize(100, 60) * ratio, QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// The shadow of a layer as the colour filled over the layer's alpha and blurred by the shared
// Gaussian would give it, within two levels: for the sigmas the Dock's and the widgets' shelves
// use at 1x and 2x (worked out at full, half and quarter resolution), sides odd and even, a
// translucent colour, and a layer reaching the picture's edge, where the blur fades out.
TEST(SoftShadow, MatchesTheColourOverTheLayersAlphaBlurred)
{
    const QColor color(20, 40, 160, 150);
    for (const QRectF shape : {QRectF(40.5, 35, 279, 50), QRectF(-10, 20, 150, 60)}) {
        for (const QSize size : {QSize(360, 120), QSize(221, 97)}) {
            QImage layer(size, QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            {
                QPainter painter(&layer);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(200, 120, 40, 230));
                painter.drawRoundedRect(shape, 14, 14);
            }
            QImage tinted(size, QImage::Format_ARGB32_Premultiplied);
            tinted.fill(color);
            {
                QPainter mask(&tinted);
                mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                mask.drawImage(0, 0, layer);
            }
            for (const double sigma : {0.0, 2.0, 4.0, 5.0, 7.0, 10.0, 14.0, 20.0}) {
                SCOPED_TRACE(testing::Message()
                             << shape.x() << ", " << size.width() << " wide, sigma " << sigma);
                const QImage full = sigma > 0
                                        ? GaussianBlur::blurred(tinted, sigma)
                                              .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                        : tinted;
                const SoftShadow soft = softShadow(layer, color, sigma);
                ASSERT_FALSE(soft.image.isNull());
                QImage placed(size, QImage::Format_ARGB32_Premultiplied);
                placed.fill(Qt::transparent);
                {
                    QPainter painter(&placed);
                    painter.setCompositionMode(QPainter::CompositionMode_Source);
                    painter.drawImage(soft.at, soft.image);
                }
                int worst = 0;
                for (int y = 0; y < size.height(); ++y) {
                    const uchar *a = full.constScanLine(y);
                    const uchar *b = placed.constScanLine(y);
                    for (int i = 0; i < size.width() * 4; ++i)
                        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
                }
                EXPECT_LE(worst, 2);
            }
        }
    }
}

TEST(SoftShadow, OfNothingIsNothing)
{
    QImage layer(40, 30, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    EXPECT_TRUE(softShadow(layer, Qt::black, 7).image.isNull());
    EXPECT_TRUE(softShadow(QImage(), Qt::black, 7).image.isNull());
}

class PainterShelfCanvasLayers : public ::testing::TestWithParam<double>
{};

// A layer drawn on a turned canvas lands where its drawings would have, and its shadow falls
// down the screen (screen terms), not along the turned axis.
TEST_P(PainterShelfCanvasLayers, ShadowsFallInScreenTermsUnderTheLayer)
{
    QImage image = transparentCanvasImage(GetParam());
    QPainter painter(&image);
    {
        PainterShelfCanvas canvas(painter);
        canvas.translate(100, 0);
        canvas.rotate(90);
        canvas.beginLayer(ShelfLayer{1.0, {ShelfShadow{ThemeColor(0, 0, 0, 1), 4, QPointF(0, 6)}}});
        canvas.fillRect(QRectF(10, 20, 20, 30), ThemeColor(0, 0, 1)); // screen x 50…80, y 10…30
        canvas.endLayer();
    }
    EXPECT_TRUE(painter.transform().isIdentity());
    painter.end();

    EXPECT_EQ(canvasPixel(image, {65, 20}), ThemeColor(0, 0, 1));
    EXPECT_GT(canvasPixel(image, {65, 33}).alpha(), 0.5);  // the shadow below the shape
    EXPECT_LT(canvasPixel(image, {45, 20}).alpha(), 0.05); // nothing beside it
    EXPECT_EQ(canvasPixel(image, {5, 55}).alpha(), 0);
}

TEST_P(PainterShelfCanvasLayers, LayerOpacityAppliesToTheGroup)
{
    QImage image = transparentCanvasImage(GetParam());
    QPainter painter(&image);
    {
        PainterShelfCanvas canvas(painter);
        canvas.beginLayer(ShelfLayer{0.5, {}});
        canvas.fillRect(QRectF(10, 10, 40, 20), ThemeColor(0, 0, 1));
        canvas.fillRect(QRectF(30, 10, 40, 20), ThemeColor(0, 0, 1));
        canvas.endLayer();
    }
    painter.end();

    const double single = canvasPixel(image, {20, 20}).alpha();
    EXPECT_NEAR(single, 0.5, 0.01);
    EXPECT_EQ(canvasPixel(image, {40, 20}).alpha(), single); // overlap: not darker
}

struct CanvasAlphaSums
{
    double total = 0;
    double largestDifference = 0;
};

CanvasAlphaSums compareCanvasAlphas(const QImage &image, const QImage &reference)
{
    CanvasAlphaSums sums;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double a = image.pixelColor(x, y).alphaF();
            sums.total += a;
            sums.largestDifference = std::max(sums.largestDifference,
                                              std::abs(a - reference.pixelColor(x, y).alphaF()));
        }
    }
    return sums;
}

// Small dots are drawn apart from QPainter, in one batch: they must land where QPainter puts
// them, turned or not, with about the same coverage, stay inside the clip and keep their order.
TEST_P(PainterShelfCanvasLayers, SmallDotsLandAsQPainterDrawsThem)
{
    const QRectF dots[] = {QRectF(10.3, 20.7, 1.6, 1.6), QRectF(40, 5.25, 3, 2),
                           QRectF(41, 6, 1.6, 1.6)};
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "straight");
        QImage image = transparentCanvasImage(GetParam());
        QImage reference = transparentCanvasImage(GetParam());
        QPainter painter(&image);
        QPainter direct(&reference);
        direct.setRenderHint(QPainter::Antialiasing);
        direct.setPen(Qt::NoPen);
        direct.setBrush(QColor(0, 0, 0, 200));
        {
            PainterShelfCanvas canvas(painter);
            if (turned) {
                canvas.translate(100, 0);
                canvas.rotate(90);
                direct.translate(100, 0);
                direct.rotate(90);
            }
            for (const QRectF &dot : dots) {
                canvas.fillEllipse(dot, ThemeColor(0, 0, 0, 200 / 255.0));
                direct.drawEllipse(dot);
            }
        }
        painter.end();
        direct.end();
        const CanvasAlphaSums referenceSums = compareCanvasAlphas(reference, reference);
        const CanvasAlphaSums sums = compareCanvasAlphas(image, reference);
        EXPECT_NEAR(sums.total, referenceSums.total, 0.1 * referenceSums.total);
        EXPECT_LT(sums.largestDifference, 0.25);
    }
}

TEST_P(PainterShelfCanvasLayers, SmallDotsKeepTheClipAndTheirPlaceInTheOrder)
{
    QImage image = transparentCanvasImage(GetParam());
    QPainter painter(&image);
    {
        PainterShelfCanvas canvas(painter);
        canvas.fillEllipse(QRectF(10, 10, 3, 3), ThemeColor(1, 0, 0));
        canvas.fillRect(QRectF(5, 5, 10, 10), ThemeColor(0, 0, 1)); // drawn after: covers it
        canvas.save();
        QPainterPath left;
        left.addRect(0, 0, 50, 60);
        canvas.clipPath(left);
        canvas.fillEllipse(QRectF(30, 30, 3, 3), ThemeColor(1, 0, 0));
        canvas.fillEllipse(QRectF(70, 30, 3, 3), ThemeColor(1, 0, 0)); // outside the clip
        canvas.restore();
    }
    painter.end();
    EXPECT_EQ(canvasPixel(image, {11, 11}), ThemeColor(0, 0, 1));
    EXPECT_EQ(canvasPixel(image, {31, 31}), ThemeColor(1, 0, 0));
    EXPECT_EQ(canvasPixel(image, {71, 31}).alpha(), 0);
}

INSTANTIATE_TEST_SUITE_P(PixelRatios, PainterShelfCanvasLayers, ::testing::Values(1.0, 2.0),
                         [](const auto &info) { return info.param == 1.0 ? "x1" : "x2"; });

} // namespace
} // namespace brivel::test
