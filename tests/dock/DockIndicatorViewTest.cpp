// SPDX-License-Identifier: MIT
#include "dock/view/DockIndicatorView.h"

#include "ViewPixels.h"
#include "dock/shelf/ShelfCanvas.h"

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

using IndicatorOp = ShelfCanvasOp::Kind;

const ThemeColor kIndicatorColor(1.0, 0.5, 0.0, 1.0);

DockIndicatorView indicatorView(DockIndicator kind, bool isVertical = false,
                                bool isLaunching = false)
{
    DockStyle style = DockStyle::standard();
    style.indicator = kind;
    style.indicatorColor = kIndicatorColor;
    return DockIndicatorView{style, 48, isVertical, isLaunching};
}

TEST(DockIndicatorView, ShapesAreFractionsOfTheTileAndOnlyTheBarTurns)
{
    const struct
    {
        DockIndicator kind;
        QSizeF size;
    } cases[] = {
        {DockIndicator::Dot, {3.6, 3.6}},     {DockIndicator::Bar, {14.4, 2.4}},
        {DockIndicator::Glow, {4.08, 4.08}},  {DockIndicator::Diamond, {3.84, 3.84}},
        {DockIndicator::Pixel, {3.84, 3.84}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        EXPECT_EQ(indicatorView(c.kind).shapeSize(), c.size);
        const QSizeF turned = c.kind == DockIndicator::Bar ? c.size.transposed() : c.size;
        EXPECT_EQ(indicatorView(c.kind, true).shapeSize(), turned);
    }
}

TEST(DockIndicatorView, DiamondIsTheSquareTurnedAboutTheSlotCentre)
{
    RecordingShelfCanvas canvas;
    indicatorView(DockIndicator::Diamond).paint(canvas, QRectF(0, 48, 48, 5.76));
    const QList<ShelfCanvasOp> fills = canvas.ops(IndicatorOp::FillRect);
    ASSERT_EQ(fills.size(), 1);
    const QPointF centre = fills.front().transform.map(fills.front().rect.center());
    EXPECT_NEAR(centre.x(), 24, 1e-9);
    EXPECT_NEAR(centre.y(), 48 + 2.88, 1e-9);
    const QRectF turned = fills.front().transform.mapRect(fills.front().rect);
    EXPECT_NEAR(turned.width(), 3.84 * std::sqrt(2.0), 1e-9); // corners point up and down
}

TEST(DockIndicatorView, GlowIsAShadowOfTheIndicatorColour)
{
    RecordingShelfCanvas canvas;
    indicatorView(DockIndicator::Glow, false, true).paint(canvas, QRectF(0, 0, 48, 6));
    const QList<ShelfCanvasOp> layers = canvas.ops(IndicatorOp::BeginLayer);
    ASSERT_EQ(layers.size(), 1);
    EXPECT_DOUBLE_EQ(layers.front().layer.opacity, 0.45);
    ASSERT_EQ(layers.front().layer.shadows.size(), 1);
    EXPECT_EQ(layers.front().layer.shadows.front(),
              (ShelfShadow{kIndicatorColor, 0.08 * 48, QPointF(0, 0)}));
}

// The whole mark fades to 0.45 while the app launches, on top of any opacity the tile is drawn
// at; the glow fades with it.
TEST(DockIndicatorView, LaunchingDrawsAtOpacityFortyFiveHundredths)
{
    const auto centreAlpha = [](DockIndicator kind, bool isLaunching, double ratio,
                                double tileOpacity) {
        const QImage image = paintedView(QSizeF(48, 8), ratio, [&](QPainter &painter) {
            painter.setOpacity(tileOpacity);
            indicatorView(kind, false, isLaunching).paint(painter, QRectF(0, 0, 48, 8));
        });
        return viewPixel(image, 24, 4).alphaF();
    };
    for (const DockIndicator kind :
         {DockIndicator::Pixel, DockIndicator::Bar, DockIndicator::Glow}) {
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << int(kind) << " @" << ratio);
            EXPECT_NEAR(centreAlpha(kind, false, ratio, 1), 1.0, 1.0 / 255);
            EXPECT_NEAR(centreAlpha(kind, true, ratio, 1), 0.45, 1.5 / 255);
            EXPECT_NEAR(centreAlpha(kind, true, ratio, 0.5), 0.225, 1.5 / 255);
        }
    }
}

TEST(DockIndicatorView, GlowSpillsAroundTheDot)
{
    const QImage image = paintedView(QSizeF(48, 12), 2, [&](QPainter &painter) {
        indicatorView(DockIndicator::Glow).paint(painter, QRectF(0, 0, 48, 12));
    });
    const QColor beside = viewPixel(image, 24 + 3.5, 6);
    EXPECT_GT(beside.alpha(), 20);
    EXPECT_NEAR(beside.redF(), 1.0, 0.02);
    EXPECT_EQ(viewPixel(image, 2, 6).alpha(), 0);
}

} // namespace
} // namespace brivel::test
