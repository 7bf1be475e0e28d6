// SPDX-License-Identifier: MIT
#include "dock/services/MinimizedFan.h"
#include "dock/services/MinimizedFanModel.h"

#include <QSignalSpy>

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

MinimizedWindow fanWindow(const QString &id)
{
    return MinimizedWindow{id, 7, std::nullopt, "Window " + id};
}

TEST(MinimizedFanModel, SignalsOnlyRealChanges)
{
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    MinimizedFanModel model({fanWindow("a"), fanWindow("b"), fanWindow("c")}, {{"a", picture}});
    QSignalSpy windows(&model, &MinimizedFanModel::windowsChanged);
    QSignalSpy previews(&model, &MinimizedFanModel::previewsChanged);
    QSignalSpy closing(&model, &MinimizedFanModel::closingChanged);

    model.setWindows(model.windows());
    model.setPreviews({{"a", picture}}); // the same picture
    model.setClosing(false);
    EXPECT_EQ(windows.size() + previews.size() + closing.size(), 0);

    QImage redrawn = picture.copy(); // equal pixels, another picture
    model.setPreviews({{"a", redrawn}});
    EXPECT_EQ(previews.size(), 1);

    model.keepOnly({fanWindow("c"), fanWindow("a"), fanWindow("z")});
    EXPECT_EQ(model.windows(), (QList<MinimizedWindow>{fanWindow("a"), fanWindow("c")}));
    model.removeWindow("a");
    model.removeWindow("gone");
    EXPECT_EQ(model.windows(), QList<MinimizedWindow>{fanWindow("c")});
    EXPECT_EQ(windows.size(), 2);

    model.setClosing(true);
    EXPECT_EQ(closing.size(), 1);
}

} // namespace
} // namespace brivel::test
