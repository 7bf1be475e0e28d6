// SPDX-License-Identifier: MIT
#include "dock/view/DockMagnification.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <limits>

namespace brivel {
namespace {

using namespace std::chrono_literals;

// A 48-pt tile of a bottom Dock whose middle stands at x = 100.
const QRectF kMagnifiedTileFrame{76, 10, 48, 48};

TEST(DockMagnification, CurveFallsFromTheMagnifiedSizeToOne)
{
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal inf = std::numeric_limits<qreal>::infinity();
    const struct
    {
        qreal magnified, tile, distance, want;
    } cases[] = {
        {128, 48, 0, 2.6667}, {128, 48, 30, 2.4226}, {128, 48, -30, 2.4226}, {128, 48, 60, 1.8333},
        {128, 48, 120, 1},    {128, 48, 500, 1},     {96, 48, 60, 1.5},      {64, 64, 0, 1},
        {48, 64, 0, 1},       {128, 0, 0, 1},        {128, -48, 0, 1},       {128, nan, 0, 1},
        {128, inf, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "M " << c.magnified << " t " << c.tile << " at " << c.distance);
        EXPECT_NEAR(dockMagnificationCurve(c.magnified, c.tile, c.distance), c.want, 5e-5);
    }
}

TEST(DockMagnification, FactorIsOneWithoutMagnificationPointerFrameOrDuringADrag)
{
    const test::FakeClock clock;
    const DockHover over = dockHoverMoved({}, {130, 5}, DockOrientation::Bottom, true);
    ASSERT_EQ(over.pointer, 130);
    const auto factor = [&](std::optional<qreal> magnified, const DockHover &hover,
                            std::optional<QRectF> frame, bool dragging) {
        return dockMagnification(magnified, 48, DockOrientation::Bottom, hover, frame, dragging,
                                 clock.now());
    };
    EXPECT_NEAR(factor(128, over, kMagnifiedTileFrame, false), 2.4226, 5e-5);
    EXPECT_EQ(factor(std::nullopt, over, kMagnifiedTileFrame, false), 1);
    EXPECT_EQ(factor(128, DockHover{}, kMagnifiedTileFrame, false), 1);
    EXPECT_EQ(factor(128, over, std::nullopt, false), 1);
    EXPECT_EQ(factor(128, over, kMagnifiedTileFrame, true), 1);

    // Without magnification a move is ignored and the last pointer stays.
    EXPECT_EQ(dockHoverMoved(over, {400, 5}, DockOrientation::Bottom, false), over);
}

TEST(DockMagnification, SideDockUsesTheVerticalMiddle)
{
    const test::FakeClock clock;
    // The pointer's x is far away; only y counts.
    const DockHover hover = dockHoverMoved({}, {900, 160}, DockOrientation::Left, true);
    const QRectF frame{10, 76, 48, 48};
    EXPECT_NEAR(dockMagnification(128, 48, DockOrientation::Left, hover, frame, false, clock.now()),
                1.8333, 5e-5);
}

TEST(DockMagnification, LeavingTheRowEasesBackToOneIn180Milliseconds)
{
    test::FakeClock clock;
    DockHover hover = dockHoverMoved({}, {100, 5}, DockOrientation::Bottom, true);
    const auto factorNow = [&] {
        return dockMagnification(128, 48, DockOrientation::Bottom, hover, kMagnifiedTileFrame,
                                 false, clock.now());
    };
    ASSERT_NEAR(factorNow(), 128.0 / 48, 1e-9);

    hover = dockHoverEnded(hover, clock.now());
    EXPECT_NEAR(factorNow(), 128.0 / 48, 1e-9);
    EXPECT_TRUE(isDockHoverEasingBack(hover, clock.now()));

    // An ease-out: more than half the way back at half the time, still falling after it.
    clock.advance(90ms);
    const qreal half = factorNow();
    EXPECT_LT(half, 1 + (128.0 / 48 - 1) / 2);
    EXPECT_GT(half, 1);
    const DockHover leftAgain = dockHoverEnded(hover, clock.now());
    EXPECT_EQ(leftAgain, hover); // a second leave does not restart the ease
    clock.advance(60ms);
    EXPECT_LT(factorNow(), half);
    EXPECT_GT(factorNow(), 1);

    clock.advance(30ms);
    EXPECT_EQ(factorNow(), 1);
    EXPECT_FALSE(isDockHoverEasingBack(hover, clock.now()));

    // Coming back follows the pointer at once.
    hover = dockHoverMoved(hover, {160, 5}, DockOrientation::Bottom, true);
    EXPECT_NEAR(factorNow(), 1.8333, 5e-5);
}

} // namespace
} // namespace brivel
