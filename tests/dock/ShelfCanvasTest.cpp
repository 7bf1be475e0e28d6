// SPDX-License-Identifier: MIT
#include "dock/shelf/ShelfCanvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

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

class PainterShelfCanvasLayers : public ::testing::TestWithParam<double> {};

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
    EXPECT_GT(canvasPixel(image, {65, 33}).alpha(), 0.5); // the shadow below the shape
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

INSTANTIATE_TEST_SUITE_P(PixelRatios, PainterShelfCanvasLayers, ::testing::Values(1.0, 2.0),
                         [](const auto &info) { return info.param == 1.0 ? "x1" : "x2"; });

} // namespace
} // namespace brivel::test
