// SPDX-License-Identifier: MIT
#include "dock/view/ShadowedDrawing.h"

#include "ViewPixels.h"

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

void drawShadowProbeShape(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 40, 90));
    painter.drawEllipse(QRectF(10.3, 12.6, 17.5, 9.25));
}

// Drawn through the offscreen picture, the drawing lands on the same device pixels as drawn
// directly, under a moved and scaled painter at either display scale; a clear shadow adds nothing.
TEST(ShadowedDrawing, LandsWhereADirectDrawingWould)
{
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const auto transformed = [](QPainter &painter) {
            painter.translate(3.5, 1.25);
            painter.scale(1.5, 1.5);
        };
        const QImage direct = paintedView(QSizeF(60, 50), ratio, [&](QPainter &painter) {
            transformed(painter);
            drawShadowProbeShape(painter);
        });
        const QImage shadowed = paintedView(QSizeF(60, 50), ratio, [&](QPainter &painter) {
            transformed(painter);
            paintShadowed(painter, QRectF(10, 12, 18, 10),
                          ShelfShadow{ThemeColor(0, 0, 0, 0), 4, {}}, drawShadowProbeShape);
        });
        EXPECT_EQ(shadowed, direct);
    }
}

// The shadow lies under the drawing, blurred and moved in screen points; group opacity fades
// both together without the shadow showing through.
TEST(ShadowedDrawing, ShadowUnderTheDrawingAndOpacityForTheGroup)
{
    const auto square = [](QPainter &painter) {
        painter.fillRect(QRectF(20, 20, 20, 20), Qt::white);
    };
    const ShelfShadow shadow{ThemeColor(0, 0, 1, 1), 4, QPointF(0, 6)};
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = paintedView(QSizeF(60, 70), ratio, [&](QPainter &painter) {
            paintShadowed(painter, QRectF(20, 20, 20, 20), shadow, square, 0.5);
        });
        const QColor inside = viewPixel(image, 30, 30);
        EXPECT_NEAR(inside.alphaF(), 0.5, 1.5 / 255);
        EXPECT_EQ(inside.rgb(), QColor(Qt::white).rgb());
        const QColor below = viewPixel(image, 30, 43);
        EXPECT_EQ(below.blue(), 255);
        EXPECT_GT(below.alpha(), 40);
        EXPECT_LT(viewPixel(image, 30, 17).alpha(), below.alpha()); // moved down, not up
    }
}

} // namespace
} // namespace brivel::test
