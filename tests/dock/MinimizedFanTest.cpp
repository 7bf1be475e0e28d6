// SPDX-License-Identifier: MIT
#include "dock/services/MinimizedFan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brivel::test {
namespace {

TEST(MinimizedFan, PlacesCardsInOneRowAboveTheBasePoint)
{
    EXPECT_TRUE(MinimizedFan::placements(0, 60).isEmpty());
    EXPECT_TRUE(MinimizedFan::placements(3, 0).isEmpty());
    EXPECT_EQ(MinimizedFan::placements(1, 100),
              (QList<MinimizedFan::Placement>{{QPointF(0, -92), 0}}));

    const QList<MinimizedFan::Placement> three = MinimizedFan::placements(3, 100);
    ASSERT_EQ(three.size(), 3);
    EXPECT_DOUBLE_EQ(three[0].center.x(), -108);
    EXPECT_DOUBLE_EQ(three[1].center.x(), 0);
    EXPECT_DOUBLE_EQ(three[2].center.x(), 108);

    const MinimizedFan::Extent room = MinimizedFan::extent(three, 100);
    EXPECT_DOUBLE_EQ(room.halfWidth, 50 * std::sqrt(2.0) + 108);
    EXPECT_DOUBLE_EQ(room.height, 50 * std::sqrt(2.0) + 92);
    EXPECT_EQ(MinimizedFan::extent({}, 100).halfWidth, 50 * std::sqrt(2.0));
}

TEST(MinimizedFan, AtMostFourCardsAndTheChip)
{
    EXPECT_EQ(MinimizedFan::slotCount(7), 5);
    EXPECT_EQ(MinimizedFan::slotCount(4), 4);
    EXPECT_EQ(MinimizedFan::slotCount(1), 1);
}

} // namespace
} // namespace brivel::test
