// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopGridLayout.h"
#include "desktop/widgets/WidgetPlacement.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

DesktopWidget widgetOf(WidgetKind kind, WidgetSize size = WidgetSize::Medium)
{
    DesktopWidget widget = DesktopWidget::defaultWidget();
    widget.kind = kind;
    widget.size = size;
    return widget;
}

TEST(DesktopWidgetPointSize, ScalesTheKindsBaseAndRoundsHalvesUp)
{
    const QSizeF clock(250, 130);
    const struct
    {
        WidgetKind kind;
        WidgetSize size;
        QSizeF want;
    } cases[] = {
        {WidgetKind::Date, WidgetSize::Large, {270, 149}},
        {WidgetKind::Date, WidgetSize::Small, {160, 88}},
        {WidgetKind::Countdown, WidgetSize::Small, {176, 96}},
        {WidgetKind::Countdown, WidgetSize::Large, {297, 162}},
        {WidgetKind::Calendar, WidgetSize::Medium, {260, 200}},
        {WidgetKind::Photo, WidgetSize::Large, {351, 270}},
        {WidgetKind::Clock, WidgetSize::Small, {200, 104}},
        {WidgetKind::Clock, WidgetSize::Large, {338, 176}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.kind).toStdString() + " " + rawValue(c.size).toStdString());
        EXPECT_EQ(widgetOf(c.kind, c.size).pointSize(clock), c.want);
    }
    const DesktopWidget fresh = DesktopWidget::defaultWidget();
    EXPECT_FALSE(fresh.id.isNull());
    EXPECT_NE(fresh.id, DesktopWidget::defaultWidget().id);
    EXPECT_EQ(fresh.kind, WidgetKind::Clock);
    EXPECT_EQ(fresh.size, WidgetSize::Medium);
}

class WidgetPlacementTest : public ::testing::Test
{
protected:
    // A usable area whose corner is off the origin, so offsets are told from coordinates.
    WidgetPlacement m_placement{QRectF(12, 30, 1400, 800), {}};
    const QSizeF m_clock{220, 96};
    const QPointF m_preferred{12 + 24, 30 + 24}; // icons on the right, margins 24/24
};

TEST_F(WidgetPlacementTest, AutomaticWidgetsSnapNearThePreferredOriginAndKeepClear)
{
    const DesktopWidget first = widgetOf(WidgetKind::Clock);
    const DesktopWidget second = widgetOf(WidgetKind::Date);
    const QHash<QUuid, QRectF> frames = m_placement.frames({first, second}, QStringLiteral("1"),
                                                           m_clock, m_preferred);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[first.id], QRectF(12 + 32, 30 + 32, 220, 96));
    const QRectF next = frames[second.id];
    EXPECT_FALSE(next.adjusted(-8, -8, 8, 8).intersects(frames[first.id]));
    EXPECT_EQ(std::fmod(next.left() - 12, 16), 0);
    EXPECT_EQ(std::fmod(next.top() - 30, 16), 0);
    // Nearest to (32, 32): just below the clock (row offset 32 + 96 + 16), not beside it.
    EXPECT_EQ(next.topLeft(), QPointF(12 + 32, 30 + 144));
}

TEST_F(WidgetPlacementTest, SavedSpotsThatFitStayUnsnappedAndOthersMoveToTheNearestSpot)
{
    DesktopWidget saved = widgetOf(WidgetKind::Note);
    saved.positions.insert(QStringLiteral("key"), WidgetPosition{40, 40});
    saved.positions.insert(QStringLiteral("other"), WidgetPosition{900, 500});
    DesktopWidget colliding = widgetOf(WidgetKind::Note);
    colliding.positions.insert(QStringLiteral("key"), WidgetPosition{60, 60});
    DesktopWidget huge = widgetOf(WidgetKind::Clock);

    const QHash<QUuid, QRectF> frames = m_placement.frames(
        {saved, colliding, huge}, QStringLiteral("key"), QSizeF(2000, 100), m_preferred);
    EXPECT_EQ(frames.value(saved.id), QRectF(12 + 40, 30 + 40, 260, 200));
    // The later widget yields: off its saved spot, on the grid, clear of the first.
    const QRectF moved = frames.value(colliding.id);
    EXPECT_FALSE(moved.adjusted(-8, -8, 8, 8).intersects(frames.value(saved.id)));
    EXPECT_EQ(moved.topLeft(), QPointF(12 + 64, 30 + 256));
    EXPECT_FALSE(frames.contains(huge.id)); // wider than the area
}

TEST_F(WidgetPlacementTest, ASavedSpotOnTheIconColumnMovesClearOfIt)
{
    DesktopGridLayout grid;
    grid.contentRect = m_placement.bounds;
    grid.cellSize = {100, 104};
    grid.spacing = {4, 8};
    grid.alignment = GridAlignment::Left;
    const std::optional<QRectF> column = WidgetPlacement::iconColumn(grid, 3);
    ASSERT_TRUE(column);
    EXPECT_EQ(*column, QRectF(12, 30, 100, 800));
    m_placement.blocked = {*column};

    DesktopWidget widget = widgetOf(WidgetKind::Date);
    widget.positions.insert(QStringLiteral("1"), WidgetPosition{50, 160});
    const QRectF frame =
        m_placement.frames({widget}, QStringLiteral("1"), m_clock, m_preferred).value(widget.id);
    EXPECT_EQ(frame.topLeft(), QPointF(12 + 112, 30 + 160)); // first spot 8 clear of x = 112
}

TEST_F(WidgetPlacementTest, SearchSnapsHalvesOutwardAndBreaksTiesUpperThenLeft)
{
    const WidgetPlacement area{QRectF(0, 0, 160, 160), {}};
    EXPECT_EQ(area.nearestFreeFrame({}, 8, 8, {24, 8}), QRectF(32, 16, 8, 8));
    EXPECT_EQ(area.nearestFreeFrame({}, 8, 8, {23.9, 7.9}), QRectF(16, 0, 8, 8));
    // Flush with the far edges: only the clearance to other things counts.
    EXPECT_EQ(area.nearestFreeFrame({}, 16, 16, {144, 144}), QRectF(144, 144, 16, 16));
    EXPECT_EQ(area.nearestFreeFrame({}, 161, 10, {0, 0}), std::nullopt);

    // A thin band through the snapped spot blocks only it among the spots 16 away.
    const WidgetPlacement columnBand{area.bounds, {QRectF(65, 0, 6, 160)}};
    EXPECT_EQ(columnBand.nearestFreeFrame({}, 8, 8, {64, 64}), QRectF(48, 64, 8, 8));
    const WidgetPlacement rowBand{area.bounds, {QRectF(0, 65, 160, 6)}};
    EXPECT_EQ(rowBand.nearestFreeFrame({}, 8, 8, {64, 64}), QRectF(64, 48, 8, 8));
    // Everything blocked: nothing.
    const WidgetPlacement full{area.bounds, {area.bounds}};
    EXPECT_EQ(full.nearestFreeFrame({}, 8, 8, {64, 64}), std::nullopt);
}

TEST(WidgetPlacementIconColumn, CoversTheColumnsTheItemsFillFromTheAlignmentSide)
{
    DesktopGridLayout grid;
    grid.contentRect = {0, 0, 1000, 340}; // 3 rows of 100 + 20
    grid.cellSize = {100, 100};
    grid.spacing = {20, 20};
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(WidgetPlacement::iconColumn(grid, 0), QRectF(900, 0, 100, 340));
    EXPECT_EQ(WidgetPlacement::iconColumn(grid, 3), QRectF(900, 0, 100, 340));
    EXPECT_EQ(WidgetPlacement::iconColumn(grid, 4), QRectF(780, 0, 220, 340));
    EXPECT_EQ(WidgetPlacement::iconColumn(grid, 1000), QRectF(60, 0, 940, 340)); // all 8
    grid.cellSize = {1001, 100};
    EXPECT_EQ(WidgetPlacement::iconColumn(grid, 4), std::nullopt);
}

} // namespace
} // namespace brivel
