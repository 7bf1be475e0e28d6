// SPDX-License-Identifier: MIT
#include "dock/view/DockFrameView.h"

#include "ViewPixels.h"
#include "dock/shelf/ShelfCanvas.h"

#include <gtest/gtest.h>

#include <limits>

namespace brivel::test {
namespace {

using FrameOp = ShelfCanvasOp::Kind;

const ThemeColor kFrameFill(0.2, 0.4, 0.9, 0.5); // translucent, to see who keeps the alpha
const ThemeColor kFrameTrim(0.9, 0.7, 0.2, 0.8);
const ThemeColor kFrameShelf(0.5, 0.3, 0.1, 0.6);
const QRectF kFrameSquare(10, 20, 44.16, 44.16);

DockStyle frameStyle()
{
    DockStyle style = DockStyle::standard();
    style.frameColor = kFrameFill;
    style.trimColor = kFrameTrim;
    style.shelfColor = kFrameShelf;
    return style;
}

RecordingShelfCanvas recordFrame(DockIconFrame frame, const DockStyle &style = frameStyle())
{
    RecordingShelfCanvas canvas;
    DockFrameView{frame, style, kFrameSquare.width()}.paint(canvas, kFrameSquare);
    return canvas;
}

void expectFrameColor(const ThemeColor &actual, const ThemeColor &expected)
{
    EXPECT_NEAR(actual.red(), expected.red(), 1e-9);
    EXPECT_NEAR(actual.green(), expected.green(), 1e-9);
    EXPECT_NEAR(actual.blue(), expected.blue(), 1e-9);
    EXPECT_NEAR(actual.alpha(), expected.alpha(), 1e-9);
}

TEST(DockFrameView, PixelStepIsTheNearestWholeEleventhAtLeastTwo)
{
    const struct
    {
        double size;
        double step;
    } cases[] = {{44.16, 4}, {16, 2}, {16.5, 2}, {27.5, 3},
                 {60.5, 6},  {0, 2},  {-30, 2},  {std::numeric_limits<double>::quiet_NaN(), 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(dockFramePixelStep(c.size), c.step);
    }
}

TEST(DockFrameView, NoneDrawsNothingAndFreestandingDrawsThePlate)
{
    EXPECT_TRUE(recordFrame(DockIconFrame::None).ops().isEmpty());
    const RecordingShelfCanvas plate = recordFrame(DockIconFrame::Plate);
    const RecordingShelfCanvas freestanding = recordFrame(DockIconFrame::Freestanding);
    ASSERT_EQ(freestanding.ops().size(), plate.ops().size());
    for (qsizetype i = 0; i < plate.ops().size(); ++i) {
        EXPECT_EQ(freestanding.ops()[i].kind, plate.ops()[i].kind);
        EXPECT_EQ(freestanding.ops()[i].path, plate.ops()[i].path);
        EXPECT_EQ(freestanding.ops()[i].paint, plate.ops()[i].paint);
    }
}

// The plate, circle and gilded plate keep the frame colour's own alpha; the pixel plate and the
// neon border and glow use it opaque; the neon fill uses it at 0.12.
TEST(DockFrameView, TranslucentFrameColourIsKeptOnlyWhereUsedAsIs)
{
    const struct
    {
        DockIconFrame frame;
        FrameOp fillKind;
        ThemeColor fill;
    } cases[] = {
        {DockIconFrame::Plate, FrameOp::FillPath, kFrameFill},
        {DockIconFrame::Circle, FrameOp::FillEllipse, kFrameFill},
        {DockIconFrame::Gilded, FrameOp::FillPath, kFrameFill},
        {DockIconFrame::Pixel, FrameOp::FillPath, kFrameFill.withAlpha(1)},
        {DockIconFrame::Neon, FrameOp::FillPath, kFrameFill.withAlpha(0.12)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.frame));
        const RecordingShelfCanvas canvas = recordFrame(c.frame);
        const QList<ShelfCanvasOp> fills = canvas.ops(c.fillKind);
        ASSERT_FALSE(fills.isEmpty());
        expectFrameColor(fills.front().color(), c.fill);
    }

    const RecordingShelfCanvas neon = recordFrame(DockIconFrame::Neon);
    const QList<ShelfCanvasOp> layers = neon.ops(FrameOp::BeginLayer);
    ASSERT_EQ(layers.size(), 1);
    ASSERT_EQ(layers.front().layer.shadows.size(), 1);
    const ShelfShadow glow = layers.front().layer.shadows.front();
    expectFrameColor(glow.color, kFrameFill.withAlpha(1));
    EXPECT_DOUBLE_EQ(glow.radius, 0.1 * kFrameSquare.width());
    EXPECT_EQ(glow.offset, QPointF(0, 0));
    const QList<ShelfCanvasOp> borders = neon.ops(FrameOp::StrokePath);
    ASSERT_EQ(borders.size(), 1);
    EXPECT_EQ(borders.front().width, 2);
    expectFrameColor(borders.front().color(), kFrameFill.withAlpha(1));
    // A border lies inside the shape: the outline inset by half the line.
    EXPECT_EQ(borders.front().path.boundingRect(), kFrameSquare.adjusted(1, 1, -1, -1));
}

TEST(DockFrameView, PlateBorderIsTheTrimAtThreeTenthsInsideTheOutline)
{
    const RecordingShelfCanvas canvas = recordFrame(DockIconFrame::Plate);
    const QList<ShelfCanvasOp> fills = canvas.ops(FrameOp::FillPath);
    const QList<ShelfCanvasOp> strokes = canvas.ops(FrameOp::StrokePath);
    ASSERT_EQ(fills.size(), 1);
    ASSERT_EQ(strokes.size(), 1);
    EXPECT_EQ(fills.front().path.boundingRect(), kFrameSquare);
    EXPECT_EQ(strokes.front().width, 1);
    expectFrameColor(strokes.front().color(), kFrameTrim.withAlpha(0.3));
    EXPECT_EQ(strokes.front().path.boundingRect(), kFrameSquare.adjusted(0.5, 0.5, -0.5, -0.5));
}

TEST(DockFrameView, GildedBorderShinesFromTopLeftThroughFourStopsOfTheOpaqueTrim)
{
    const RecordingShelfCanvas canvas = recordFrame(DockIconFrame::Gilded);
    const QList<ShelfCanvasOp> strokes = canvas.ops(FrameOp::StrokePath);
    ASSERT_EQ(strokes.size(), 2);
    const double s = kFrameSquare.width();
    const ThemeColor gold = kFrameTrim.withAlpha(1);

    const ShelfCanvasOp &border = strokes[0];
    EXPECT_DOUBLE_EQ(border.width, 0.05 * s);
    const auto *shine = std::get_if<ShelfGradient>(&border.paint);
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->start, kFrameSquare.topLeft());
    EXPECT_EQ(shine->end, kFrameSquare.bottomRight());
    const ThemeColor stops[] = {gold.mixed(ThemeColor(1, 1, 1), 0.45), gold,
                                gold.mixed(ThemeColor(0, 0, 0), 0.35), gold};
    ASSERT_EQ(shine->stops.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(shine->stops[i].first, i / 3.0);
        expectFrameColor(shine->stops[i].second, stops[i]);
    }

    const ShelfCanvasOp &inner = strokes[1];
    EXPECT_EQ(inner.width, 1);
    expectFrameColor(inner.color(), gold.withAlpha(0.6));
    const QRectF innerRect = inner.path.boundingRect();
    EXPECT_NEAR(innerRect.left() - kFrameSquare.left(), 0.07 * s, 1e-9);
    EXPECT_NEAR(kFrameSquare.bottom() - innerRect.bottom(), 0.07 * s, 1e-9);
}

// S 44.16: step 4, the light bars 2p in from the edge, stopping 2p short of the far ends, under
// a p-wide outline in the plate darkened by 0.4.
TEST(DockFrameView, PixelFrameLightsTopAndLeftUnderADarkSteppedOutline)
{
    const RecordingShelfCanvas canvas = recordFrame(DockIconFrame::Pixel);
    const ThemeColor plate = kFrameFill.withAlpha(1);
    const QList<ShelfCanvasOp> bars = canvas.ops(FrameOp::FillRect);
    ASSERT_EQ(bars.size(), 2);
    const double x = kFrameSquare.left() + 8;
    const double y = kFrameSquare.top() + 8;
    const double length = 44.16 - 16 - 8;
    EXPECT_EQ(bars[0].rect, QRectF(x, y, length, 4));
    EXPECT_EQ(bars[1].rect, QRectF(x, y, 4, length));
    expectFrameColor(bars[0].color(), plate.mixed(ThemeColor(1, 1, 1), 0.3));

    const QList<ShelfCanvasOp> &ops = canvas.ops();
    ASSERT_EQ(ops.back().kind, FrameOp::StrokePath);
    EXPECT_EQ(ops.back().width, 4);
    expectFrameColor(ops.back().color(), plate.mixed(ThemeColor(0, 0, 0), 0.4));
    EXPECT_EQ(ops.back().path, ops.front().path);
}

// The carved frame is cut into the shelf: frame and trim colours play no part.
TEST(DockFrameView, CarvedFollowsShelfColourWhateverTheFrameAndTrim)
{
    const auto paintCarved = [](const DockStyle &style, double ratio) {
        return paintedView(QSizeF(64, 64), ratio, [&](QPainter &painter) {
            DockFrameView{DockIconFrame::Carved, style, 48}.paint(painter, QRectF(8, 8, 48, 48));
        });
    };
    DockStyle other = frameStyle();
    other.frameColor = ThemeColor(0, 1, 0, 1);
    other.trimColor = ThemeColor(1, 0, 1, 0.2);
    DockStyle otherShelf = frameStyle();
    otherShelf.shelfColor = ThemeColor(0.1, 0.6, 0.3, 1);
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage carved = paintCarved(frameStyle(), ratio);
        EXPECT_EQ(paintCarved(other, ratio), carved);

        const QColor centre = viewPixel(carved, 32, 32);
        const ThemeColor expected = kFrameShelf.withAlpha(1).mixed(ThemeColor(0, 0, 0), 0.3);
        EXPECT_NEAR(centre.redF(), expected.red(), 2.0 / 255);
        EXPECT_NEAR(centre.greenF(), expected.green(), 2.0 / 255);
        EXPECT_NEAR(centre.blueF(), expected.blue(), 2.0 / 255);
        EXPECT_EQ(centre.alpha(), 255);
        EXPECT_NE(viewPixel(paintCarved(otherShelf, ratio), 32, 32), centre);
    }
}

// The neon glow spills outside the square, at either display scale, in the opaque frame colour.
TEST(DockFrameView, NeonGlowsBeyondTheSquare)
{
    DockStyle style = frameStyle();
    style.frameColor = ThemeColor(1, 0.2, 0.6, 0.4);
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = paintedView(QSizeF(80, 80), ratio, [&](QPainter &painter) {
            DockFrameView{DockIconFrame::Neon, style, 48}.paint(painter, QRectF(16, 16, 48, 48));
        });
        const QColor border = viewPixel(image, 40, 17);
        EXPECT_EQ(border.alpha(), 255);
        EXPECT_GT(border.redF(), 0.95);
        const QColor glow = viewPixel(image, 40, 13);
        EXPECT_GT(glow.alpha(), 15);
        EXPECT_GT(glow.redF(), 0.9);
        EXPECT_EQ(viewPixel(image, 1, 1).alpha(), 0);
    }
}

TEST(DockFrameView, ASizeThatIsNotPositiveDrawsNothing)
{
    for (const double size : {0.0, -4.0, std::numeric_limits<double>::infinity()}) {
        RecordingShelfCanvas canvas;
        DockFrameView{DockIconFrame::Plate, frameStyle(), size}.paint(canvas, kFrameSquare);
        EXPECT_TRUE(canvas.ops().isEmpty());
    }
}

} // namespace
} // namespace brivel::test
