// SPDX-License-Identifier: MIT
#include "foundation/ClampedWindowFrame.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(ClampedWindowFrame, MovesAndShrinksIntoTheArea)
{
    const QRectF area(0, 25, 800, 500); // y downwards: top 25, bottom 525
    const struct
    {
        QRectF frame;
        QRectF want;
    } cases[] = {
        {{100, 100, 200, 100}, {100, 100, 200, 100}}, // inside: unchanged
        {{-50, 0, 200, 100}, {0, 25, 200, 100}},      // above and left: moved in
        {{700, 480, 200, 100}, {600, 425, 200, 100}}, // past right and bottom
        {{100, 100, 900, 600}, {0, 25, 800, 500}},    // too large: shrinks, never grows
    };
    for (const auto &c : cases)
        EXPECT_EQ(clampedWindowFrame(c.frame, area), c.want) << c.frame.x() << "," << c.frame.y();
}

} // namespace
} // namespace brivel
