// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShelfShape.h"
#include "dock/shelf/DockShelfSurface.h"

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

TEST(DockShelfSurface, ClassifiesWholeWordsInTextOrder)
{
    const struct
    {
        const char *material;
        DockShelfSurface surface;
    } cases[] = {
        {"Brushed Steel with oak trim", DockShelfSurface::Metal},
        {"oak/steel", DockShelfSurface::Wood},
        {"GLASS", DockShelfSurface::Glass},
        {"frosted-glass", DockShelfSurface::Glass},
        {"weathered marble", DockShelfSurface::Stone},
        {"goldleaf", DockShelfSurface::Plain},
        {"velvet", DockShelfSurface::Plain},
        {"", DockShelfSurface::Plain},
        {"2oak", DockShelfSurface::Wood},       // digits split words
        {"oak\u00F1", DockShelfSurface::Plain}, // a letter outside ASCII stays in its word
        {"oak\u0301", DockShelfSurface::Plain}, // so does a combining mark
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.material);
        EXPECT_EQ(shelfSurfaceForMaterial(QString::fromUtf8(c.material)), c.surface);
    }
}

TEST(DockShelfShapes, ProportionalRadiusFollowsTheShorterSide)
{
    const ProportionalRoundedRectangle glass{0.3};
    EXPECT_DOUBLE_EQ(glass.radius(QRectF(0, 0, 60, 900)), 18);
    EXPECT_DOUBLE_EQ(glass.radius(QRectF(0, 0, 900, 60)), 18);
    // The outline is a rounded rectangle of that radius: the corner point is cut off, a point
    // just inside the arc is not.
    const QPainterPath outline = glass.path(QRectF(0, 0, 900, 60));
    EXPECT_FALSE(outline.contains(QPointF(1, 1)));
    EXPECT_TRUE(outline.contains(QPointF(18, 1)));
    EXPECT_TRUE(outline.contains(QPointF(6, 6)));
}

TEST(DockShelfShapes, SteppedRectangleIsTheTwelvePointPolygon)
{
    const double s = 40.0 / 11.0;
    const QPainterPath outline = SteppedRectangle{s}.path(QRectF(0, 0, 100, 60));
    const QPointF expected[] = {{s, 0},        {100 - s, 0},      {100 - s, s},  {100, s},
                                {100, 60 - s}, {100 - s, 60 - s}, {100 - s, 60}, {s, 60},
                                {s, 60 - s},   {0, 60 - s},       {0, s},        {s, s}};
    ASSERT_GE(outline.elementCount(), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QPointF(outline.elementAt(i)), expected[i]);
    }
    // Closed back to the first point, and nothing else.
    for (int i = 12; i < outline.elementCount(); ++i)
        EXPECT_EQ(QPointF(outline.elementAt(i)), expected[0]);
    EXPECT_FALSE(outline.contains(QPointF(1, 1)));
    EXPECT_TRUE(outline.contains(QPointF(5, 5)));
}

} // namespace
} // namespace brivel::test
