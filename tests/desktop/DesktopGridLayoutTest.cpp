// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopGridLayout.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace brivel {

void PrintTo(const GridSlot &slot, std::ostream *os)
{
    *os << "(" << slot.column << ", " << slot.row << ")";
}

namespace {

DesktopGridLayout gridOf(QRectF content, QSizeF cell, QSizeF gap,
                         GridAlignment alignment = GridAlignment::Right)
{
    DesktopGridLayout grid;
    grid.contentRect = content;
    grid.cellSize = cell;
    grid.spacing = gap;
    grid.alignment = alignment;
    return grid;
}

TEST(DesktopGridLayoutCounts, FitCellsWithGapsAndCountNothingForBrokenSizes)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char *name;
        double width, cell, gap;
        qint64 want;
    } cases[] = {
        {"gaps_between_only", 1000, 100, 20, 8},
        {"exact_fit", 940, 100, 20, 8},
        {"cell_wider_than_content", 1000, 1001, 20, 0},
        {"zero_cell", 1000, 0, 20, 0},
        {"gap_swallows_cell", 1000, 10, -10, 0},
        {"infinite_width", inf, 100, 20, 0},
        {"nan_width", nan, 100, 20, 0},
        {"nan_cell", 1000, nan, 20, 0},
        {"infinite_gap", 1000, 100, inf, 0},
        {"quotient_past_64_bits", 1e30, 1e-6, 0, 0},
        {"infinite_quotient", 1e300, 1e-300, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DesktopGridLayout grid = gridOf({0, 0, c.width, c.width}, {c.cell, c.cell},
                                              {c.gap, c.gap});
        EXPECT_EQ(grid.columnCount(), c.want);
        EXPECT_EQ(grid.rowCount(), c.want);
        EXPECT_TRUE(c.want > 0 || grid.freeSlots().isEmpty());
    }
}

TEST(DesktopGridLayoutRows, FillingTheHeightSpreadsTwoOrMoreRowsToTheBottomEdge)
{
    DesktopGridLayout grid = gridOf({0, 50, 300, 1000}, {100, 100}, {20, 20});
    grid.fillsHeight = true;
    EXPECT_EQ(grid.rowCount(), 8);
    EXPECT_DOUBLE_EQ(grid.rowSpacing(), 200.0 / 7);
    EXPECT_DOUBLE_EQ(grid.frame({0, 3}).top(), 50 + 3 * (100 + 200.0 / 7));
    EXPECT_NEAR(grid.frame({0, 7}).bottom(), 1050, 1e-9);

    grid.fillsHeight = false;
    EXPECT_EQ(grid.rowSpacing(), 20);
    EXPECT_EQ(grid.frame({0, 7}).bottom(), 990);

    DesktopGridLayout oneRow = gridOf({0, 0, 300, 150}, {100, 100}, {20, 20});
    oneRow.fillsHeight = true;
    EXPECT_EQ(oneRow.rowCount(), 1);
    EXPECT_EQ(oneRow.rowSpacing(), 20);
}

TEST(DesktopGridLayoutFrames, RunFromTheAlignmentSideForAnySlot)
{
    const DesktopGridLayout right = gridOf({0, 0, 1000, 500}, {100, 100}, {20, 10});
    EXPECT_EQ(right.columnCount(), 8);
    EXPECT_EQ(right.frame({0, 0}), QRectF(900, 0, 100, 100));
    EXPECT_EQ(right.frame({1, 2}), QRectF(780, 220, 100, 100));
    EXPECT_FALSE(right.contains({-1, 0}));
    EXPECT_GE(right.frame({-1, 0}).left(), 1000); // beyond the right edge
    EXPECT_TRUE(right.contains({7, 3}));
    EXPECT_FALSE(right.contains({8, 0}));
    EXPECT_FALSE(right.contains({0, 4}));

    const DesktopGridLayout left = gridOf({10, 0, 1000, 500}, {100, 100}, {20, 10},
                                          GridAlignment::Left);
    EXPECT_EQ(left.frame({1, 0}), QRectF(130, 0, 100, 100));
    EXPECT_LT(left.frame({-1, 0}).right(), 10);
}

TEST(DesktopGridLayoutFreeSlots, SkipOnlyCellsTouchingAReservedArea)
{
    DesktopGridLayout grid = gridOf({0, 0, 220, 320}, {100, 100}, {20, 10});
    // Overlaps (0, 1) = (120..220, 110..210) by one point; merely touching (1, 1) at x = 100..120
    // is the gap, and touching an edge is no intersection.
    grid.reservedRects = {QRectF(100, 209, 21, 2), QRectF(0, 320, 220, 10)};
    const QList<GridSlot> want{{0, 0}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
    EXPECT_EQ(grid.freeSlots(), want);
    EXPECT_FALSE(grid.isUsable({0, 1}));
    EXPECT_TRUE(grid.isUsable({1, 1}));
    EXPECT_FALSE(grid.isUsable({2, 0})); // outside the grid
}

TEST(DesktopGridLayoutNearest, PicksTheNearestCentreAndTheFirstOfATie)
{
    const DesktopGridLayout grid = gridOf({0, 0, 220, 210}, {100, 100}, {20, 10});
    // Centres: (0,0) 170,50  (0,1) 170,160  (1,0) 50,50  (1,1) 50,160.
    EXPECT_EQ(grid.nearestFreeSlot({}, {60, 150}), GridSlot(1, 1));
    EXPECT_EQ(grid.nearestFreeSlot({}, {110, 105}), GridSlot(0, 0)); // four-way tie
    EXPECT_EQ(grid.nearestFreeSlot({{0, 0}}, {110, 105}), GridSlot(0, 1));
    EXPECT_EQ(grid.nearestFreeSlot({{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {0, 0}), std::nullopt);
}

TEST(DesktopGridLayoutPlace, HonoursPreferencesThenNearestThenFillOrder)
{
    const DesktopGridLayout grid = gridOf({0, 0, 1000, 330}, {100, 100}, {20, 10});
    ASSERT_EQ(grid.columnCount(), 8);
    ASSERT_EQ(grid.rowCount(), 3);

    const GridAssignment far = grid.place({"a"}, {{"a", GridSlot{12, 2}}});
    EXPECT_EQ(far.slots.value("a"), GridSlot(7, 2));

    // "b" and "c" want (3, 1); "b" comes first and keeps it, "c" lands next to it, "d" (no
    // preference) fills from the start, and the preference of "z", not shown, is ignored.
    const GridAssignment contested = grid.place(
        {"b", "c", "d"}, {{"c", GridSlot{3, 1}}, {"b", GridSlot{3, 1}}, {"z", GridSlot{0, 0}}});
    EXPECT_EQ(contested.slots.value("b"), GridSlot(3, 1));
    EXPECT_EQ(contested.slots.value("c"), GridSlot(3, 0));
    EXPECT_EQ(contested.slots.value("d"), GridSlot(0, 0));
    EXPECT_TRUE(contested.overflow.isEmpty());
    EXPECT_EQ(contested.overflowSlot, GridSlot(7, 2));
}

TEST(DesktopGridLayoutPlace, OverflowsOnceTheFreeSlotsRunOut)
{
    DesktopGridLayout grid = gridOf({0, 0, 340, 210}, {100, 100}, {20, 10}); // 3 × 2
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names.append(QStringLiteral("n%1").arg(i));
    const GridAssignment spilled = grid.place(names, {});
    const QList<GridSlot> free = grid.freeSlots();
    ASSERT_EQ(free.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(spilled.slots.value(names[i]), free[i]) << i;
    EXPECT_EQ(spilled.overflow, names.mid(6));
    EXPECT_EQ(spilled.overflowSlot, free.last());

    // A usable preference already taken, with nothing free left: the name overflows.
    const GridAssignment full = gridOf({0, 0, 100, 100}, {100, 100}, {20, 10})
                                    .place({"x", "y"}, {{"x", {0, 0}}, {"y", {0, 0}}});
    EXPECT_EQ(full.slots.value("x"), GridSlot(0, 0));
    EXPECT_EQ(full.overflow, QStringList{"y"});

    grid.cellSize = {1001, 100};
    const GridAssignment none = grid.place({"p", "q"}, {{"p", {0, 0}}});
    EXPECT_TRUE(none.slots.isEmpty());
    EXPECT_EQ(none.overflow, (QStringList{"p", "q"}));
    EXPECT_EQ(none.overflowSlot, std::nullopt);
}

TEST(DesktopGridLayoutPlaceNear, MovesTheNamedItemsNextToThePoint)
{
    const DesktopGridLayout grid = gridOf({0, 0, 340, 210}, {100, 100}, {20, 10}); // 3 × 2
    // Centres of column 0: 290; column 1: 170; column 2: 50; rows: 50, 160.
    const QHash<QString, GridSlot> before{{"old", {1, 0}}, {"moved", {2, 1}}, {"far", {9, 9}}};
    const QHash<QString, GridSlot> after = grid.placeNear({"moved", "new"}, before, {170, 60});
    EXPECT_EQ(after.value("old"), GridSlot(1, 0));
    EXPECT_EQ(after.value("far"), GridSlot(9, 9)); // kept as it is, unchecked
    EXPECT_EQ(after.value("moved"), GridSlot(1, 1));
    EXPECT_EQ(after.value("new"), GridSlot(0, 0));

    const QHash<QString, GridSlot> back = grid.placeNear({"old"}, before, {170, 60});
    EXPECT_EQ(back.value("old"), GridSlot(1, 0)); // its own slot was freed first

    const DesktopGridLayout empty = gridOf({0, 0, 50, 50}, {100, 100}, {20, 10});
    EXPECT_FALSE(empty.placeNear({"new"}, {}, {0, 0}).contains("new"));
}

TEST(GridSignature, IgnoresPlacementAndRoundTripsStrictly)
{
    DesktopGridLayout grid = gridOf({0, 0, 1000, 500}, {100, 104}, {4, 8}, GridAlignment::Left);
    const GridSignature signature = grid.signature();
    EXPECT_EQ(signature, (GridSignature{100, 104, 4, 8, GridAlignment::Left}));
    grid.contentRect = {40, 40, 600, 900};
    grid.reservedRects = {QRectF(0, 0, 10, 10)};
    grid.fillsHeight = true; // the grown row gap is no part of it either
    EXPECT_EQ(grid.signature(), signature);

    EXPECT_EQ(GridSignature::fromJson(signature.toJson()), signature);
    EXPECT_EQ(GridSlot::fromJson(GridSlot{-3, 5}.toJson()), GridSlot(-3, 5));
    EXPECT_EQ(qHash(GridSignature{-0.0, 1, 2, 3}), qHash(GridSignature{0.0, 1, 2, 3}));

    const char *badSignatures[] = {
        R"({"cellWidth":1,"cellHeight":1,"spacingWidth":1,"alignment":"left"})",
        R"({"cellWidth":1,"cellHeight":"1","spacingWidth":1,"spacingHeight":1,"alignment":"left"})",
        R"({"cellWidth":1,"cellHeight":1,"spacingWidth":1,"spacingHeight":1,"alignment":"up"})",
        R"([1])",
    };
    for (const char *text : badSignatures) {
        SCOPED_TRACE(text);
        EXPECT_EQ(GridSignature::fromJson(QJsonDocument::fromJson(text).object()), std::nullopt);
    }
    const char *badSlots[] = {R"({"column":1})", R"({"column":1,"row":"2"})",
                              R"({"column":1.5,"row":2})", R"({"column":1e30,"row":2})"};
    for (const char *text : badSlots) {
        SCOPED_TRACE(text);
        EXPECT_EQ(GridSlot::fromJson(QJsonDocument::fromJson(text).object()), std::nullopt);
    }
}

} // namespace
} // namespace brivel
