// SPDX-License-Identifier: MIT
#include "art/pixels/IconSheetSlicer.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace brivel {
namespace {

using test::canvas;
using test::paintDisc;
using test::paintRect;
using test::pixelAt;
using test::Rgba;
using Issue = IconSheetSlicer::CellIssue;

constexpr int kSheetWidth = 1024;
constexpr int kSheetHeight = 1280;
constexpr int kCell = 256;
using test::kCream;
const QColor kInk(40, 60, 140);

QPointF cellCentre(int index)
{
    return {kCell * (index % 4) + kCell / 2.0, kCell * (index / 4) + kCell / 2.0};
}

// The icon sheet the pipeline asks for: one centred disc per cell, on `background`.
QImage discSheet(const QColor &background = Qt::transparent, int skipCell = -1)
{
    QImage sheet = canvas(kSheetWidth, kSheetHeight, background);
    for (int i = 0; i < 20; ++i) {
        if (i != skipCell)
            paintDisc(sheet, cellCentre(i), 80, kInk);
    }
    return sheet;
}

// A bitmap of `width` × `height` filled with one byte quadruple.
RGBABitmap filled(int width, int height, Rgba rgba)
{
    RGBABitmap bitmap{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int i = 0; i < width * height; ++i) {
        std::uint8_t *p = bitmap.pixels.data() + std::size_t(i) * 4;
        p[0] = std::uint8_t(rgba.red);
        p[1] = std::uint8_t(rgba.green);
        p[2] = std::uint8_t(rgba.blue);
        p[3] = std::uint8_t(rgba.alpha);
    }
    return bitmap;
}

void setPixel(RGBABitmap &bitmap, int x, int y, Rgba rgba)
{
    std::uint8_t *p = bitmap.pixels.data() + (std::size_t(y) * bitmap.width + x) * 4;
    p[0] = std::uint8_t(rgba.red);
    p[1] = std::uint8_t(rgba.green);
    p[2] = std::uint8_t(rgba.blue);
    p[3] = std::uint8_t(rgba.alpha);
}

Rgba bytesAt(const RGBABitmap &bitmap, int x, int y)
{
    const std::uint8_t *p = bitmap.pixels.data() + (std::size_t(y) * bitmap.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void fillRect(RGBABitmap &bitmap, const QRect &rect, Rgba rgba)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            setPixel(bitmap, x, y, rgba);
    }
}

TEST(IconSheetSlicer, SlicesCentredDiscsIntoTwentyCleanIcons)
{
    const auto result = IconSheetSlicer::sliceSheet(discSheet());
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->keyedBackground);
    EXPECT_TRUE(result->issues.isEmpty());
    ASSERT_EQ(result->icons.size(), 20);
    for (IconCategory category : allIconCategories()) {
        SCOPED_TRACE(rawValue(category).toStdString());
        const QImage icon = result->icons.value(category);
        ASSERT_FALSE(icon.isNull());
        // A disc of diameter about 160 fills 84 % of its square.
        EXPECT_EQ(icon.width(), icon.height());
        EXPECT_NEAR(icon.width(), 160 / 0.84, 3);
        EXPECT_EQ(pixelAt(icon, icon.width() / 2, icon.height() / 2).alpha, 255);
        EXPECT_EQ(pixelAt(icon, 0, 0).alpha, 0);
    }
}

TEST(IconSheetSlicer, KeysACreamBackgroundAndStillFindsCleanIcons)
{
    const auto result = IconSheetSlicer::sliceSheet(discSheet(kCream));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->keyedBackground);
    EXPECT_TRUE(result->issues.isEmpty());
    ASSERT_EQ(result->icons.size(), 20);
    const QImage folder = result->icons.value(IconCategory::Folder);
    EXPECT_EQ(pixelAt(folder, 0, 0).alpha, 0) << "the cream around the disc is gone";
    EXPECT_EQ(pixelAt(folder, folder.width() / 2, folder.height() / 2), (Rgba{40, 60, 140, 255}));
}

TEST(IconSheetSlicer, TransparentCornersAreNotKeyed)
{
    auto bitmap = RGBABitmap::init(discSheet());
    ASSERT_TRUE(bitmap);
    // Faint paint in the corners stays below the opacity that marks a painted backdrop.
    fillRect(*bitmap, QRect(0, 0, 8, 8), {200, 200, 200, 200});
    const RGBABitmap before = *bitmap;
    EXPECT_FALSE(IconSheetSlicer::keyOutBackground(*bitmap));
    EXPECT_EQ(*bitmap, before);
}

TEST(IconSheetSlicer, KeyOutFadesByDistanceFromTheCornerColour)
{
    // Cream everywhere; the test pixels sit inside, away from the sampled corner patches.
    RGBABitmap bitmap = filled(24, 24, {240, 230, 200, 255});
    struct Case
    {
        const char *name;
        Rgba before;
        Rgba after;
    };
    const Case cases[] = {
        {"backdrop itself vanishes", {240, 230, 200, 255}, {0, 0, 0, 0}},
        {"0.118 away vanishes", {240, 230, 170, 255}, {0, 0, 0, 0}},
        {"half-transparent cream is judged un-premultiplied", {120, 115, 100, 128}, {0, 0, 0, 0}},
        {"0.180 away keeps about half", {240, 230, 154, 255}, {121, 116, 78, 128}},
        {"0.239 away keeps nearly all", {240, 230, 139, 255}, {238, 228, 138, 253}},
        {"0.243 away is unchanged", {240, 230, 138, 255}, {240, 230, 138, 255}},
        {"far colour is unchanged", {40, 60, 140, 255}, {40, 60, 140, 255}},
        {"alpha 0 counts as black, far from cream", {240, 230, 200, 0}, {240, 230, 200, 0}},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
        setPixel(bitmap, 8 + i, 12, cases[i].before);

    ASSERT_TRUE(IconSheetSlicer::keyOutBackground(bitmap));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(bytesAt(bitmap, 8 + i, 12), cases[i].after);
    }
    EXPECT_EQ(bytesAt(bitmap, 0, 0), (Rgba{0, 0, 0, 0}));
}

struct GutterCase
{
    const char *name;
    std::vector<int> emptyColumns; // fully transparent columns of an otherwise opaque sheet
    std::vector<int> halfColumns;  // columns at half alpha
    bool transparent = false;      // the whole sheet transparent
    int border;
};

TEST(IconSheetSlicer, GutterSearchFindsTheLeastPaintedLineNearTheNominal)
{
    // 200 × 20 in two columns: nominal line 100, searched from 80 to 120.
    const GutterCase cases[] = {
        {"empty gutter a few pixels right", {105}, {}, false, 105},
        {"empty gutter a few pixels left", {96}, {}, false, 96},
        {"nearer of two gutters", {95, 104}, {}, false, 104},
        {"smaller of two equally near", {96, 104}, {}, false, 96},
        {"lowest sum even when not empty", {}, {115}, false, 115},
        {"gutter beyond the window is ignored", {121}, {}, false, 100},
        {"all candidates empty stays on the nominal", {}, {}, true, 100},
    };
    for (const GutterCase &c : cases) {
        SCOPED_TRACE(c.name);
        RGBABitmap bitmap = filled(200, 20, c.transparent ? Rgba{0, 0, 0, 0} : Rgba{9, 9, 9, 255});
        for (int x : c.emptyColumns)
            fillRect(bitmap, QRect(x, 0, 1, 20), {0, 0, 0, 0});
        for (int x : c.halfColumns)
            fillRect(bitmap, QRect(x, 0, 1, 20), {4, 4, 4, 128});
        const auto borders = IconSheetSlicer::gutterBorders(bitmap, 2, 1);
        ASSERT_TRUE(borders);
        EXPECT_EQ(borders->columns, (QList<int>{0, c.border, 200}));
        EXPECT_EQ(borders->rows, (QList<int>{0, 20}));
    }

    // Rows are searched alike: the 20 × 300 sheet's row lines are nominally 100 and 200.
    RGBABitmap tall = filled(20, 300, {9, 9, 9, 255});
    fillRect(tall, QRect(0, 90, 20, 1), {0, 0, 0, 0});
    fillRect(tall, QRect(0, 213, 20, 1), {0, 0, 0, 0});
    const auto borders = IconSheetSlicer::gutterBorders(tall, 1, 3);
    ASSERT_TRUE(borders);
    EXPECT_EQ(borders->rows, (QList<int>{0, 90, 213, 300}));
}

TEST(IconSheetSlicer, CutsAlongTheFoundGutters)
{
    // The first row's first disc reaches past the nominal line at 256: the cut
    // follows the empty gutter beyond it, so the second cell gets none of it.
    QImage sheet = canvas(kSheetWidth, kSheetHeight);
    for (int i = 0; i < 20; ++i)
        paintDisc(sheet, cellCentre(i), 70, kInk);
    paintRect(sheet, QRect(0, 0, 300, kCell), Qt::transparent);
    paintDisc(sheet, {155, 128}, 103, kInk);

    const QHash<int, QImage> cells = IconSheetSlicer::cutGrid(sheet, 4, 5, 20);
    ASSERT_EQ(cells.size(), 20);
    EXPECT_GT(cells[0].width(), 256);
    EXPECT_EQ(cells[0].width() + cells[1].width(), 512);
    EXPECT_GT(pixelAt(cells[0], cells[0].width() - 1, 128).alpha, 0) << "the disc's edge stays in";
    for (int y = 0; y < cells[1].height(); ++y)
        ASSERT_EQ(pixelAt(cells[1], 0, y).alpha, 0) << y;

    const auto result = IconSheetSlicer::sliceSheet(sheet);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->issues.contains(IconCategory::Document));
}

struct CellCase
{
    const char *name;
    QRect object; // relative to the cell's top-left corner
    std::optional<Issue> issue;
};

TEST(IconSheetSlicer, InspectCellJudgesEdgesCentreAndCoverage)
{
    // The cell spans columns 100 ..< 350 and rows 20 ..< 270 (250 square: a fifth is 50 pixels,
    // 2 % coverage is 1250 pixels). Paint left of and below it must not leak into the scan.
    const CellCase cases[] = {
        {"touches the first column", QRect(0, 100, 246, 40), Issue::CutOff},
        {"two pixels inward", QRect(2, 100, 246, 40), std::nullopt},
        {"reaches the last column but one", QRect(3, 100, 246, 40), Issue::CutOff},
        {"touches the second row", QRect(100, 1, 40, 200), Issue::CutOff},
        {"reaches the last row but one", QRect(100, 50, 40, 199), Issue::CutOff},
        {"centre 20 % right", QRect(155, 105, 41, 41), std::nullopt},
        {"centre 21 % right", QRect(157, 105, 42, 41), Issue::OffCenter},
        {"centre 21 % up", QRect(105, 52, 41, 42), Issue::OffCenter},
        {"exactly 2 % painted", QRect(110, 100, 25, 50), std::nullopt},
        {"under 2 % painted", QRect(110, 100, 25, 49), Issue::Empty},
        {"nothing painted", QRect(), Issue::Empty},
    };
    for (const CellCase &c : cases) {
        SCOPED_TRACE(c.name);
        RGBABitmap sheet = filled(400, 300, {0, 0, 0, 0});
        fillRect(sheet, QRect(0, 0, 100, 300), {255, 0, 0, 255});
        fillRect(sheet, QRect(0, 270, 400, 30), {255, 0, 0, 255});
        if (!c.object.isNull())
            fillRect(sheet, c.object.translated(100, 20), {0, 0, 255, 255});
        const auto cell = IconSheetSlicer::inspectCell(100, 350, 20, 270, sheet);
        EXPECT_EQ(cell.issue, c.issue);
        if (c.issue == Issue::Empty) {
            EXPECT_TRUE(cell.image.isNull());
        } else {
            ASSERT_FALSE(cell.image.isNull());
            const int side = int(std::ceil(std::max(c.object.width(), c.object.height()) / 0.84));
            EXPECT_EQ(cell.image.size(), QSize(side, side));
            EXPECT_EQ(pixelAt(cell.image, side / 2, side / 2), (Rgba{0, 0, 255, 255}));
        }
    }
}

TEST(IconSheetSlicer, InspectCellOutsideTheSheetIsEmpty)
{
    const RGBABitmap sheet = filled(20, 20, {0, 0, 255, 255});
    const int ranges[][4] = {
        {-1, 10, 0, 10}, {0, 21, 0, 10}, {0, 10, 5, 5}, {10, 5, 0, 10}, {0, 10, 0, 40}};
    for (const auto &r : ranges) {
        const auto cell = IconSheetSlicer::inspectCell(r[0], r[1], r[2], r[3], sheet);
        EXPECT_EQ(cell.issue, Issue::Empty);
        EXPECT_TRUE(cell.image.isNull());
    }
    EXPECT_EQ(IconSheetSlicer::inspectCell(0, 10, 0, 10, RGBABitmap{}).issue, Issue::Empty);
}

TEST(IconSheetSlicer, SheetReportsFaultyCellsByCategory)
{
    // Cell 5 (audio) left empty; cell 0 (folder) painted against the sheet's left edge.
    QImage sheet = discSheet(Qt::transparent, 5);
    paintRect(sheet, QRect(0, 0, kCell, kCell), Qt::transparent);
    paintRect(sheet, QRect(0, 60, 150, 140), kInk);
    const auto result = IconSheetSlicer::sliceSheet(sheet);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->issues, (QHash<IconCategory, Issue>{{IconCategory::Folder, Issue::CutOff},
                                                          {IconCategory::Audio, Issue::Empty}}));
    EXPECT_EQ(result->icons.size(), 19);
    EXPECT_FALSE(result->icons.contains(IconCategory::Audio));
    EXPECT_EQ(result->icons.value(IconCategory::Folder).size(), QSize(179, 179))
        << "cut-off cells keep their icon";
}

TEST(IconSheetSlicer, CellsMapToCategoriesInDeclarationOrder)
{
    QImage sheet = discSheet();
    paintDisc(sheet, cellCentre(7), 80, Qt::red);
    const auto result = IconSheetSlicer::sliceSheet(sheet);
    ASSERT_TRUE(result);
    for (IconCategory category : allIconCategories()) {
        const QImage icon = result->icons.value(category);
        ASSERT_FALSE(icon.isNull());
        const bool red = pixelAt(icon, icon.width() / 2, icon.height() / 2) == Rgba{255, 0, 0, 255};
        EXPECT_EQ(red, category == IconCategory::Code) << rawValue(category).toStdString();
    }
}

TEST(IconSheetSlicer, CutGridCutsOnlyTheCountedCells)
{
    // 300 × 200 in 3 × 2 cells of 100; a marker in each cell tells the cells apart.
    QImage sheet = canvas(300, 200);
    for (int i = 0; i < 6; ++i)
        paintRect(sheet, QRect(100 * (i % 3) + 10 + i, 100 * (i / 3) + 10, 1, 1), Qt::black);
    const QHash<int, QImage> cells = IconSheetSlicer::cutGrid(sheet, 3, 2, 4);
    EXPECT_EQ(cells.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(cells.contains(i));
        EXPECT_EQ(cells[i].size(), QSize(100, 100)) << "neither trimmed nor recentred";
        EXPECT_EQ(pixelAt(cells[i], 10 + i, 10).alpha, 255);
    }
    EXPECT_EQ(IconSheetSlicer::cutGrid(sheet, 3, 2, 99).size(), 6);

    // The cut is keyed like the slicer's: a cream sheet comes out transparent around its marks.
    QImage cream = canvas(300, 200, kCream);
    paintRect(cream, QRect(50, 50, 1, 1), Qt::black);
    const QHash<int, QImage> keyed = IconSheetSlicer::cutGrid(cream, 3, 2, 1);
    ASSERT_TRUE(keyed.contains(0));
    EXPECT_EQ(pixelAt(keyed[0], 0, 0).alpha, 0);
    EXPECT_EQ(pixelAt(keyed[0], 50, 50), (Rgba{0, 0, 0, 255}));
}

TEST(IconSheetSlicer, CenterOnSquarePlacesTheObjectAt84Percent)
{
    QImage picture = canvas(300, 200);
    paintRect(picture, QRect(40, 60, 100, 50), Qt::green);
    paintRect(picture, QRect(250, 10, 3, 3), QColor(0, 0, 0, 24)); // too faint to count
    const QImage centred = IconSheetSlicer::centerOnSquare(picture);
    ASSERT_EQ(centred.size(), QSize(120, 120));
    EXPECT_EQ(pixelAt(centred, 10, 35), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(centred, 109, 84), (Rgba{0, 255, 0, 255}));
    for (auto [x, y] : {std::pair{9, 35}, {10, 34}, {110, 84}, {109, 85}})
        EXPECT_EQ(pixelAt(centred, x, y).alpha, 0) << x << "," << y;

    EXPECT_TRUE(IconSheetSlicer::centerOnSquare(canvas(50, 50)).isNull());
    EXPECT_TRUE(IconSheetSlicer::centerOnSquare(QImage()).isNull());

    const RGBABitmap bitmap = filled(20, 10, {0, 0, 255, 255});
    EXPECT_EQ(IconSheetSlicer::centerOnSquare(bitmap, 0, 0, 19, 9).size(), QSize(24, 24));
    for (auto [minX, minY, maxX, maxY] : {std::array{-1, 0, 5, 5},
                                          {0, 0, 20, 5},
                                          {0, 0, 5, 10},
                                          {5, 0, 4, 5},
                                          {INT_MIN, 0, INT_MAX, 5}})
        EXPECT_TRUE(IconSheetSlicer::centerOnSquare(bitmap, minX, minY, maxX, maxY).isNull());
}

TEST(IconSheetSlicer, SheetsTooSmallOrBadArgumentsGiveNothing)
{
    struct Case
    {
        const char *name;
        QImage sheet;
        int columns, rows, count;
    };
    const Case cases[] = {
        {"5 × 5 sheet", canvas(5, 5, Qt::blue), 4, 5, 20},
        {"7 pixels wide", canvas(7, 100, Qt::blue), 1, 1, 1},
        {"fewer rows of pixels than rows + 1", canvas(100, 8, Qt::blue), 2, 8, 16},
        {"1 × 4000", canvas(1, 4000, Qt::blue), 4, 5, 20},
        {"4000 × 1", canvas(4000, 1, Qt::blue), 4, 5, 20},
        {"null sheet", QImage(), 4, 5, 20},
        {"no columns", discSheet(), 0, 5, 20},
        {"negative rows", discSheet(), 4, -1, 20},
        {"no count", discSheet(), 4, 5, 0},
        {"grid finer than the pixels", discSheet(), INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(IconSheetSlicer::sliceCells(c.sheet, c.columns, c.rows, c.count));
        EXPECT_TRUE(IconSheetSlicer::cutGrid(c.sheet, c.columns, c.rows, c.count).isEmpty());
    }
    EXPECT_FALSE(IconSheetSlicer::sliceSheet(canvas(5, 5, Qt::blue)));
    EXPECT_FALSE(IconSheetSlicer::sliceSheet(QImage()));

    RGBABitmap small = filled(7, 7, {9, 9, 9, 255});
    EXPECT_FALSE(IconSheetSlicer::keyOutBackground(small));
    RGBABitmap broken{16, 16, std::vector<std::uint8_t>(10, 255)};
    EXPECT_FALSE(IconSheetSlicer::keyOutBackground(broken));
    EXPECT_FALSE(IconSheetSlicer::gutterBorders(broken, 1, 1));
    EXPECT_FALSE(IconSheetSlicer::gutterBorders(filled(16, 16, {}), 0, 1));
}

TEST(IconSheetSlicer, SmallestSearchableSheetsAndFlatSheetsSlice)
{
    // 8 × 8 in 7 × 7 cells: every search range holds its nominal line and no cell is empty of
    // pixels.
    const auto tiny = IconSheetSlicer::sliceCells(canvas(8, 8, Qt::blue), 7, 7, 49);
    ASSERT_TRUE(tiny);
    EXPECT_TRUE(tiny->keyedBackground);
    EXPECT_EQ(tiny->issues.size(), 49);

    const auto opaque = IconSheetSlicer::sliceSheet(canvas(kSheetWidth, kSheetHeight, Qt::white));
    ASSERT_TRUE(opaque);
    EXPECT_TRUE(opaque->keyedBackground);
    EXPECT_TRUE(opaque->icons.isEmpty());
    EXPECT_EQ(opaque->issues.size(), 20);

    const auto blank = IconSheetSlicer::sliceSheet(canvas(kSheetWidth, kSheetHeight));
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank->keyedBackground);
    EXPECT_EQ(blank->issues.size(), 20);
}

TEST(IconSheetSlicer, CellIssueRawValues)
{
    EXPECT_EQ(allRawValues<Issue>(), (QStringList{"empty", "cutOff", "offCenter"}));
    EXPECT_EQ(enumFromRawValue<Issue>(QStringLiteral("offCenter")), Issue::OffCenter);
    EXPECT_FALSE(enumFromRawValue<Issue>(QStringLiteral("cutoff")));
    EXPECT_THROW(
        RecipeJson::enumValue<Issue>(QJsonValue(QStringLiteral("gone")), QStringLiteral("issue")),
        DecodingError);
}

} // namespace
} // namespace brivel
