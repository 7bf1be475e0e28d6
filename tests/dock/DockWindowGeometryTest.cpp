// SPDX-License-Identifier: MIT
#include "dock/window/DockWindowGeometry.h"

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

void expectWindowRect(const QRectF &actual, const QRectF &expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

// A second screen right of a first one, with a 25-point menu bar.
const QRectF geometryScreen(1920, 0, 1600, 1000);
const QRectF geometryVisible(1920, 25, 1600, 975);

TEST(DockWindowGeometry, WindowAtTheScreenEdge)
{
    struct Case
    {
        const char *name;
        DockOrientation orientation;
        DockMetrics metrics;
        double magnified;
        QRectF frame;
    };
    const DockMetrics plain64{64, false, false};
    const DockMetrics standing70{70, true, true};
    const Case cases[] = {
        // 48 + 76.8 + 2.56: the window ends at the frame's bottom.
        {"bottom T64", DockOrientation::Bottom, plain64, 0, {1920, 1000 - 127.36, 1600, 127.36}},
        {"bottom T64 E128",
         DockOrientation::Bottom,
         plain64,
         128,
         {1920, 1000 - 255.36, 1600, 255.36}},
        // Side windows start below the menu bar and reach the frame's bottom.
        {"left T64", DockOrientation::Left, plain64, 0, {1920, 25, 379.36, 975}},
        {"left T64 E128", DockOrientation::Left, plain64, 128, {1920, 25, 507.36, 975}},
        {"right T64", DockOrientation::Right, plain64, 0, {3520 - 379.36, 25, 379.36, 975}},
        {"right T64 E128", DockOrientation::Right, plain64, 128, {3520 - 507.36, 25, 507.36, 975}},
        // Showcase with standing objects: 52.5 + 84 + 6 + 74.
        {"bottom T70 showcase freestanding",
         DockOrientation::Bottom,
         standing70,
         0,
         {1920, 1000 - 216.5, 1600, 216.5}},
        {"bottom T70 showcase freestanding E100",
         DockOrientation::Bottom,
         standing70,
         100,
         {1920, 1000 - 316.5, 1600, 316.5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectWindowRect(dockWindowFrameOnScreen(c.orientation, c.metrics, geometryScreen,
                                                 geometryVisible, c.magnified),
                         c.frame);
    }
}

TEST(DockWindowGeometry, SideWindowTopInsetIsNeverNegative)
{
    const DockMetrics metrics{64, false, false};
    // No menu bar: the full height.
    expectWindowRect(
        dockWindowFrameOnScreen(DockOrientation::Left, metrics, geometryScreen, geometryScreen, 0),
        {1920, 0, 379.36, 1000});
    // A visible frame reaching above the frame's top still starts at the top.
    expectWindowRect(dockWindowFrameOnScreen(DockOrientation::Right, metrics, geometryScreen,
                                             geometryScreen.adjusted(0, -10, 0, 0), 0),
                     {3520 - 379.36, 0, 379.36, 1000});
}

TEST(DockWindowGeometry, WindowAroundAShelf)
{
    const DockMetrics metrics{64, true, false}; // room 19.2
    const QRectF bottomShelf(2000, 960, 1400, 40);
    // Rises 19.2 + 48 + E above the shelf and keeps the shelf's bottom.
    expectWindowRect(dockWindowFrameAroundShelf(DockOrientation::Bottom, metrics, bottomShelf, 10),
                     {2000, 960 - 77.2, 1400, 40 + 77.2});
    const QRectF leftShelf(1920, 25, 40, 975);
    expectWindowRect(dockWindowFrameAroundShelf(DockOrientation::Left, metrics, leftShelf, 10),
                     {1920, 25, 40 + 329.2, 975});
    const QRectF rightShelf(3480, 25, 40, 975);
    for (const double magnified : {0.0, 16.0, 128.0}) {
        SCOPED_TRACE(magnified);
        const QRectF frame = dockWindowFrameAroundShelf(DockOrientation::Right, metrics, rightShelf,
                                                        magnified);
        EXPECT_NEAR(frame.right(), rightShelf.right(), 1e-9);
        EXPECT_NEAR(frame.width(), 40 + 319.2 + magnified, 1e-9);
        EXPECT_EQ(frame.top(), rightShelf.top());
        EXPECT_EQ(frame.height(), rightShelf.height());
    }
}

TEST(DockWindowGeometry, EdgeBandOfTheShelf)
{
    const DockMetrics standing70{70, true, true}; // band 170
    const QRectF bottomPanel(1920, 700, 1600, 300);
    // The shelf's run along the edge, on the panel's bottom edge.
    expectWindowRect(
        dockEdgeBandFrame(DockOrientation::Bottom, standing70, bottomPanel, {200, 150, 800, 120}),
        {2120, 830, 800, 170});
    const QRectF sidePanel(1920, 25, 500, 975);
    // Side bands start the shelf's top below the panel's top.
    expectWindowRect(
        dockEdgeBandFrame(DockOrientation::Left, standing70, sidePanel, {0, 100, 170, 600}),
        {1920, 125, 170, 600});
    expectWindowRect(
        dockEdgeBandFrame(DockOrientation::Right, standing70, sidePanel, {330, 100, 170, 600}),
        {2420 - 170, 125, 170, 600});
}

} // namespace
} // namespace brivel::test
