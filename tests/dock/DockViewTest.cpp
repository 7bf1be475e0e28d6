// SPDX-License-Identifier: MIT
#include "dock/view/DockView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brivel {
namespace {

DockTile rowApp(const QString &id, bool pinned = true)
{
    DockTile tile;
    tile.id = id;
    tile.kind = DockTile::App{};
    tile.path = id;
    tile.isPinned = pinned;
    return tile;
}

DockView::Inputs rowInputs(int apps, int others, DockOrientation orientation, double tileSize = 48)
{
    DockView::Inputs inputs;
    for (int i = 0; i < apps; ++i)
        inputs.sections.apps.append(rowApp(QStringLiteral("a%1").arg(i)));
    for (int i = 0; i < others; ++i)
        inputs.sections.others.append(rowApp(QStringLiteral("o%1").arg(i)));
    inputs.metrics.tileSize = tileSize;
    inputs.orientation = orientation;
    return inputs;
}

void expectRowRect(const QRectF &got, const QRectF &want)
{
    EXPECT_NEAR(got.x(), want.x(), 1e-9);
    EXPECT_NEAR(got.y(), want.y(), 1e-9);
    EXPECT_NEAR(got.width(), want.width(), 1e-9);
    EXPECT_NEAR(got.height(), want.height(), 1e-9);
}

TEST(DockViewTest, PaddingAndSeparatorFollowTheTileSize)
{
    EXPECT_DOUBLE_EQ(DockView::alongPadding(48), 6.72);
    EXPECT_DOUBLE_EQ(DockView::acrossPadding(48), 1.92);

    const DockView::Separator bottom = DockView::separator({}, 48, false);
    EXPECT_EQ(bottom.lineSize, QSizeF(1.5, 0.62 * 48));
    EXPECT_DOUBLE_EQ(bottom.lineSize.height(), 29.76);
    EXPECT_DOUBLE_EQ(bottom.boxSize.width(), 14.4);
    EXPECT_DOUBLE_EQ(bottom.boxSize.height(), 53.76);
    const DockView::Separator side = DockView::separator({}, 48, true);
    EXPECT_EQ(side.lineSize, bottom.lineSize.transposed());
    EXPECT_EQ(side.boxSize, bottom.boxSize.transposed());
}

TEST(DockViewTest, SeparatorColourAndLineFollowTheStyle)
{
    const struct
    {
        const char *name;
        DockShelf shelf;
        double alpha;
        double wantAlpha;
        DockView::Separator::Line wantLine;
    } cases[] = {
        {"faint_trim_raised", DockShelf::Glass, 0.3, 0.7, DockView::Separator::Line::Bar},
        {"strong_trim_kept", DockShelf::Wood, 0.9, 0.9, DockView::Separator::Line::Bar},
        {"pixel_dashed", DockShelf::Pixel, 1, 1, DockView::Separator::Line::DashedOutline},
        {"neon_glowing", DockShelf::Neon, 0.5, 0.7, DockView::Separator::Line::GlowingBar},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DockStyle style;
        style.shelf = c.shelf;
        style.trimColor = ThemeColor(0.2, 0.4, 0.6, c.alpha);
        const DockView::Separator separator = DockView::separator(style, 48, false);
        EXPECT_NEAR(separator.color.alphaF(), c.wantAlpha, 1e-4);
        EXPECT_NEAR(separator.color.redF(), 0.2, 1e-4);
        EXPECT_EQ(separator.line, c.wantLine);
    }
}

TEST(DockViewTest, TheShelfSizeFramesTheRowWithTheFreestandingRoom)
{
    const struct
    {
        const char *name;
        DockOrientation orientation;
        bool showcase;
        QSizeF want;
    } cases[] = {
        {"bottom", DockOrientation::Bottom, false, {1000, 85}},
        {"left", DockOrientation::Left, false, {85, 1000}},
        {"right", DockOrientation::Right, false, {85, 1000}},
        {"bottom_showcase", DockOrientation::Bottom, true, {1000, 70 + 37.0 / 35 * 50}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DockMetrics metrics{50, true, c.showcase};
        const std::optional<QSizeF> size = DockView::framedSize(QSizeF(1000, 70), metrics,
                                                                c.orientation);
        ASSERT_TRUE(size);
        EXPECT_NEAR(size->width(), c.want.width(), 1e-9);
        EXPECT_NEAR(size->height(), c.want.height(), 1e-9);
    }
    EXPECT_NEAR(
        DockView::framedSize(QSizeF(1000, 70), {50, true, true}, DockOrientation::Bottom)->height(),
        122.857142857, 1e-6);
    EXPECT_FALSE(DockView::framedSize(std::nullopt, {50, true, false}, DockOrientation::Bottom));
}

TEST(DockViewTest, TheShelfIsSquareOnlyInAFixedBandOutsideShowcase)
{
    DockView::Inputs inputs = rowInputs(1, 0, DockOrientation::Bottom);
    DockView::ShelfBackground natural = DockView::shelfBackground({}, inputs);
    EXPECT_FALSE(natural.view.squareCorners);
    EXPECT_NEAR(natural.thickness, 1.2 * 48, 1e-9);

    inputs.shelfSize = QSizeF(800, 66);
    DockView::ShelfBackground banded = DockView::shelfBackground({}, inputs);
    EXPECT_TRUE(banded.view.squareCorners);
    EXPECT_EQ(banded.thickness, 66);

    inputs.metrics.showcase = true;
    EXPECT_FALSE(DockView::shelfBackground({}, inputs).view.squareCorners);
    EXPECT_TRUE(DockView::shelfBackground({}, inputs).view.showcase);
}

TEST(DockViewTest, ABottomRowLaysTilesSeparatorAndShelfInWindowCoordinates)
{
    const DockView::Inputs inputs = rowInputs(2, 1, DockOrientation::Bottom);
    const DockView::Layout layout = DockView::layout(inputs, std::nullopt, QPointF(100, 10));
    const double t = 48;
    const double cellHeight = t + 0.12 * t;
    // 6.72 + 3 tiles + the separator box + 6.72 along; the tiles and padding across.
    expectRowRect(layout.row, QRectF(100, 10, 2 * 6.72 + 3 * t + 14.4, cellHeight + 2 * 1.92));
    ASSERT_EQ(layout.cells.size(), 3);
    expectRowRect(layout.cells[0].frame(), QRectF(106.72, 11.92, t, cellHeight));
    expectRowRect(layout.cells[1].frame(), QRectF(106.72 + t, 11.92, t, cellHeight));
    expectRowRect(layout.separatorBox, QRectF(106.72 + 2 * t, 11.92, 14.4, 53.76));
    expectRowRect(layout.cells[2].frame(), QRectF(106.72 + 2 * t + 14.4, 11.92, t, cellHeight));
    EXPECT_EQ(layout.cells[2].section, DockView::Section::Others);
    // The natural shelf spans the row and is 1.2 t thick, against the bottom.
    expectRowRect(layout.shelf,
                  QRectF(100, layout.row.bottom() - 1.2 * t, layout.row.width(), 1.2 * t));
    EXPECT_EQ(layout.tileFrames().size(), 3);
    EXPECT_EQ(layout.tileFrames().value(QStringLiteral("a1")), layout.cells[1].frame());
    EXPECT_EQ(layout.cellAt(QPointF(110, 40)), &layout.cells[0]);
    EXPECT_EQ(layout.cellAt(QPointF(106.72 + 2 * t + 5, 40)), nullptr);
}

TEST(DockViewTest, AnEmptyAppsSectionStillShowsTheSeparatorFirst)
{
    const DockView::Layout layout = DockView::layout(rowInputs(0, 1, DockOrientation::Bottom),
                                                     std::nullopt, {});
    EXPECT_NEAR(layout.separatorBox.left(), 6.72, 1e-9);
    ASSERT_EQ(layout.cells.size(), 1);
    EXPECT_NEAR(layout.cells[0].slot.left(), 6.72 + 14.4, 1e-9);

    const DockView::Layout alone = DockView::layout(rowInputs(0, 0, DockOrientation::Bottom),
                                                    std::nullopt, {});
    expectRowRect(alone.row, QRectF(0, 0, 2 * 6.72 + 14.4, 53.76 + 2 * 1.92));
    expectRowRect(alone.separatorBox, QRectF(6.72, 1.92, 14.4, 53.76));
}

TEST(DockViewTest, SideRowsStandAgainstTheirEdgeInsideTheBand)
{
    const double t = 50;
    const double room = 15;
    for (const DockOrientation orientation : {DockOrientation::Left, DockOrientation::Right}) {
        SCOPED_TRACE(int(orientation));
        DockView::Inputs inputs = rowInputs(2, 0, orientation, t);
        inputs.metrics.freestanding = true;
        inputs.shelfSize = QSizeF(1000, 70);
        const DockView::Layout layout = DockView::layout(inputs, std::nullopt, {});
        expectRowRect(layout.row, QRectF(0, 0, 70 + room, 1000));
        const double cellAcross = t + room + 0.12 * t;
        const double naturalAcross = cellAcross + 2 * 0.04 * t;
        const double naturalAlong = 2 * t + 0.3 * t + 2 * 0.14 * t;
        const double left = orientation == DockOrientation::Left ? 0 : 70 + room - naturalAcross;
        expectRowRect(layout.cells[0].frame(),
                      QRectF(left + 0.04 * t, (1000 - naturalAlong) / 2 + 0.14 * t, cellAcross, t));
        // The shelf is T thick on the screen's side.
        const double shelfLeft = orientation == DockOrientation::Left ? 0 : room;
        expectRowRect(layout.shelf, QRectF(shelfLeft, 0, 70, 1000));
    }
}

TEST(DockViewTest, ADraggedTileIsShownAtItsTargetWithItsResidualOffset)
{
    DockView::Inputs inputs = rowInputs(6, 0, DockOrientation::Bottom);
    const DockDrag drag{QStringLiteral("a2"), 70};
    const DockView::Layout layout = DockView::layout(inputs, drag, {});
    QStringList order;
    for (const DockView::Cell &cell : layout.cells)
        order.append(cell.tile.id);
    EXPECT_EQ(order, QStringList({"a0", "a1", "a3", "a2", "a4", "a5"}));
    EXPECT_TRUE(layout.cells[3].isDragged);
    EXPECT_EQ(layout.cells[3].offset, QPointF(22, 0));
    EXPECT_NEAR(layout.tileFrames().value(QStringLiteral("a2")).left(), 6.72 + 3 * 48 + 22, 1e-9);
    EXPECT_EQ(layout.cells[2].offset, QPointF());

    EXPECT_FALSE(DockView::isDraggable(inputs, inputs.sections.apps[0]));
}

TEST(DockViewTest, ATileViewTakesItsFrameLabelPreviewAndEnvironment)
{
    DockView::Inputs inputs = rowInputs(2, 0, DockOrientation::Bottom);
    inputs.labelPreviewID = QStringLiteral("a1");
    const DockView::Layout layout = DockView::layout(inputs, std::nullopt, {});
    DockView::RenderContext context;
    context.reduceMotion = true;

    const DockTileView first = DockView::tileView(inputs, context, layout.cells[0], {}, 1.5,
                                                  DockTileFramesKey{});
    EXPECT_EQ(first.anchor, QRectF()); // not reported yet
    EXPECT_FALSE(first.showsLabel);
    EXPECT_FALSE(first.isHighlighted); // no handler
    EXPECT_EQ(first.magnification, 1.5);
    EXPECT_TRUE(std::isinf(first.screenWidth));
    EXPECT_TRUE(first.reduceMotion);

    const DockTileView second = DockView::tileView(inputs, context, layout.cells[1], {}, 1,
                                                   layout.tileFrames());
    EXPECT_EQ(second.anchor, layout.cells[1].frame());
    EXPECT_TRUE(second.showsLabel);
}

TEST(DockViewTest, LightSpillsShowOnlyUnderABottomRowInKeyOrder)
{
    DockLightSpot spot;
    spot.frame = QRectF(100, 0, 40, 60);
    spot.offset = QSizeF(0, -10);
    spot.look.source = QRectF(0.25, 0.25, 0.5, 0.5); // the middle: (0.5, 0.5)
    spot.look.spill = DockLightSpill{3, 2, 0.8, 0.5, false};
    const QMap<QString, DockLightSpot> spots{{QStringLiteral("b"), spot},
                                             {QStringLiteral("a"), spot}};

    const QList<DockView::LightSpill> spills = DockView::lightSpills(spots,
                                                                     DockOrientation::Bottom);
    ASSERT_EQ(spills.size(), 2);
    EXPECT_EQ(spills[0].key, QStringLiteral("a"));
    // P = (100, −10, 40, 60): source (120, 10); centre 10 + 0.5 × (60 − 10) = 35.
    expectRowRect(spills[0].frame, QRectF(120 - 60, 35 - 40, 120, 80));
    // The core: 54 × 36 centred at (120, 35 + 0.35 × (10 − 35)), relative to S.
    expectRowRect(spills[0].core, QRectF(120 - 27 - 60, 26.25 - 18 + 5, 54, 36));

    EXPECT_TRUE(DockView::lightSpills(spots, DockOrientation::Left).isEmpty());
    EXPECT_TRUE(DockView::lightSpills(spots, DockOrientation::Right).isEmpty());
}

} // namespace
} // namespace brivel
