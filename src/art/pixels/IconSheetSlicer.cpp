// SPDX-License-Identifier: MIT
#include "art/pixels/IconSheetSlicer.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace brivel {

namespace {

// The object's longer side fills this share of its square canvas.
constexpr double kObjectShareOfCanvas = 0.84;
// Side of the corner patches whose colour is taken as the painted backdrop.
constexpr int kCornerPatch = 8;
// Mean corner alpha from which the corners count as a painted backdrop.
constexpr double kOpaqueCorners = 0.9;
// Within this colour distance of the backdrop a pixel vanishes; over the next equal stretch it
// fades back in.
constexpr double kKeyDistance = 0.12;
// Gutters are searched this share of a cell to either side of the nominal line.
constexpr double kGutterWindow = 0.2;
// Under this share of painted pixels a cell counts as empty.
constexpr double kEmptyCoverage = 0.02;
// A box centre further than this share of the cell from the cell's centre is off centre.
constexpr double kOffCenterShare = 0.2;

// The key-out reads 8 × 8 corners and every search range needs a pixel of its own, so smaller
// sheets (which no painter delivers) are refused rather than read past their edges.
bool isSearchable(const RGBABitmap &bitmap, int columns, int rows)
{
    return bitmap.isValid() && columns >= 1 && rows >= 1 && bitmap.width >= kCornerPatch
           && bitmap.height >= kCornerPatch && qint64(bitmap.width) >= qint64(columns) + 1
           && qint64(bitmap.height) >= qint64(rows) + 1;
}

// Borders 0, the least-alpha line near each nominal inner line, then `length`. `sums[i]` is the
// alpha sum of line i. Empty when a search range holds no line.
QList<int> bordersAlong(const std::vector<qint64> &sums, int length, int parts)
{
    const double cell = double(length) / parts;
    const int window = int(cell * kGutterWindow);
    QList<int> borders;
    borders.reserve(parts + 1);
    borders.append(0);
    for (int k = 1; k < parts; ++k) {
        const int nominal = int(cell * k);
        const int first = std::max(1, nominal - window);
        const int last = std::min(length - 1, nominal + window);
        if (first > last)
            return {};
        // Ascending order makes the smaller line win a tie in both score and distance.
        int best = first;
        for (int line = first + 1; line <= last; ++line) {
            const bool nearer = std::abs(line - nominal) < std::abs(best - nominal);
            if (sums[line] < sums[best] || (sums[line] == sums[best] && nearer))
                best = line;
        }
        borders.append(best);
    }
    borders.append(length);
    return borders;
}

// The painted pixels (alpha 25 or more) of columns firstColumn ..< endColumn and rows
// firstRow ..< endRow: how many, and their box (maxX < 0 when there are none). The range must lie
// inside the bitmap.
struct PaintedBox
{
    qint64 count = 0;
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
};

PaintedBox paintedBox(const RGBABitmap &bitmap, int firstColumn, int endColumn, int firstRow,
                      int endRow)
{
    PaintedBox box{0, endColumn, endRow, -1, -1};
    for (int y = firstRow; y < endRow; ++y) {
        const std::uint8_t *alpha = bitmap.pixels.data()
                                    + (std::size_t(y) * bitmap.width + firstColumn) * 4 + 3;
        int rowMin = -1, rowMax = -1;
        for (int x = firstColumn; x < endColumn; ++x, alpha += 4) {
            if (*alpha >= IconSheetSlicer::paintedAlpha) {
                if (rowMin < 0)
                    rowMin = x;
                rowMax = x;
                ++box.count;
            }
        }
        if (rowMin >= 0) {
            box.minX = std::min(box.minX, rowMin);
            box.maxX = std::max(box.maxX, rowMax);
            box.minY = std::min(box.minY, y);
            box.maxY = y;
        }
    }
    return box;
}

// Cells are cut for the indices below min(columns × rows, count); the product may not fit an int.
int cellCount(int columns, int rows, int count)
{
    return int(std::min<qint64>(qint64(columns) * rows, count));
}

} // namespace

std::optional<IconSheetSlicer::Result> IconSheetSlicer::sliceSheet(const QImage &sheet)
{
    std::optional<RGBABitmap> bitmap = RGBABitmap::init(sheet);
    if (!bitmap)
        return std::nullopt;
    return sliceSheet(std::move(*bitmap));
}

std::optional<IconSheetSlicer::Result> IconSheetSlicer::sliceSheet(RGBABitmap sheet)
{
    const std::optional<Cells> cells = sliceCells(std::move(sheet), iconSheetColumns, iconSheetRows,
                                                  int(allIconCategories().size()));
    if (!cells)
        return std::nullopt;
    constexpr auto categories = allIconCategories();
    Result result;
    result.keyedBackground = cells->keyedBackground;
    for (auto it = cells->images.cbegin(); it != cells->images.cend(); ++it)
        result.icons.insert(categories[std::size_t(it.key())], it.value());
    for (auto it = cells->issues.cbegin(); it != cells->issues.cend(); ++it)
        result.issues.insert(categories[std::size_t(it.key())], it.value());
    return result;
}

QHash<int, QImage> IconSheetSlicer::cutGrid(const QImage &sheet, int columns, int rows, int count)
{
    if (columns < 1 || rows < 1 || count < 1)
        return {};
    std::optional<RGBABitmap> bitmap = RGBABitmap::init(sheet);
    if (!bitmap)
        return {};
    return cutGrid(std::move(*bitmap), columns, rows, count);
}

QHash<int, QImage> IconSheetSlicer::cutGrid(RGBABitmap sheet, int columns, int rows, int count)
{
    if (columns < 1 || rows < 1 || count < 1 || !sheet.isValid()
        || !isSearchable(sheet, columns, rows))
        return {};
    keyOutBackground(sheet);
    const std::optional<Borders> borders = gutterBorders(sheet, columns, rows);
    if (!borders)
        return {};

    QHash<int, QImage> cells;
    const int cut = cellCount(columns, rows, count);
    for (int index = 0; index < cut; ++index) {
        const int column = index % columns;
        const int row = index / columns;
        const int left = borders->columns[column];
        const int top = borders->rows[row];
        const QImage crop = sheet.croppedImage(left, top, borders->columns[column + 1] - left,
                                               borders->rows[row + 1] - top);
        if (!crop.isNull())
            cells.insert(index, crop);
    }
    return cells;
}

std::optional<IconSheetSlicer::Cells> IconSheetSlicer::sliceCells(const QImage &sheet, int columns,
                                                                  int rows, int count)
{
    if (columns < 1 || rows < 1 || count < 1)
        return std::nullopt;
    std::optional<RGBABitmap> bitmap = RGBABitmap::init(sheet);
    if (!bitmap)
        return std::nullopt;
    return sliceCells(std::move(*bitmap), columns, rows, count);
}

std::optional<IconSheetSlicer::Cells> IconSheetSlicer::sliceCells(RGBABitmap sheet, int columns,
                                                                  int rows, int count)
{
    if (columns < 1 || rows < 1 || count < 1 || !sheet.isValid()
        || !isSearchable(sheet, columns, rows))
        return std::nullopt;
    Cells cells;
    cells.keyedBackground = keyOutBackground(sheet);
    const std::optional<Borders> borders = gutterBorders(sheet, columns, rows);
    if (!borders)
        return std::nullopt;

    const int inspected = cellCount(columns, rows, count);
    for (int index = 0; index < inspected; ++index) {
        const int column = index % columns;
        const int row = index / columns;
        CellInspection cell = inspectCell(borders->columns[column], borders->columns[column + 1],
                                          borders->rows[row], borders->rows[row + 1], sheet);
        if (!cell.image.isNull())
            cells.images.insert(index, std::move(cell.image));
        if (cell.issue)
            cells.issues.insert(index, *cell.issue);
    }
    return cells;
}

IconSheetSlicer::CellInspection IconSheetSlicer::inspectCell(int firstColumn, int endColumn,
                                                             int firstRow, int endRow,
                                                             const RGBABitmap &sheet)
{
    CellInspection inspection;
    if (!sheet.isValid() || firstColumn < 0 || firstRow < 0 || endColumn > sheet.width
        || endRow > sheet.height || firstColumn >= endColumn || firstRow >= endRow) {
        inspection.issue = CellIssue::Empty;
        return inspection;
    }

    const PaintedBox box = paintedBox(sheet, firstColumn, endColumn, firstRow, endRow);
    const qint64 cellWidth = endColumn - firstColumn;
    const qint64 cellHeight = endRow - firstRow;
    if (double(box.count) / double(std::max<qint64>(1, cellWidth * cellHeight)) < kEmptyCoverage) {
        inspection.issue = CellIssue::Empty;
        return inspection;
    }

    const bool touchesEdge = box.minX <= firstColumn + 1 || box.maxX >= endColumn - 2
                             || box.minY <= firstRow + 1 || box.maxY >= endRow - 2;
    const double dx = std::abs((box.minX + box.maxX) / 2.0 - (firstColumn + endColumn) / 2.0);
    const double dy = std::abs((box.minY + box.maxY) / 2.0 - (firstRow + endRow) / 2.0);
    if (touchesEdge)
        inspection.issue = CellIssue::CutOff;
    else if (dx > kOffCenterShare * cellWidth || dy > kOffCenterShare * cellHeight)
        inspection.issue = CellIssue::OffCenter;

    inspection.image = centerOnSquare(sheet, box.minX, box.minY, box.maxX, box.maxY);
    return inspection;
}

bool IconSheetSlicer::keyOutBackground(RGBABitmap &bitmap)
{
    if (!bitmap.isValid() || bitmap.width < kCornerPatch || bitmap.height < kCornerPatch)
        return false;

    const int right = bitmap.width - kCornerPatch;
    const int bottom = bitmap.height - kCornerPatch;
    const QPoint corners[] = {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}};
    QList<ThemeColor> samples;
    samples.reserve(4 * kCornerPatch * kCornerPatch);
    double opacity = 0;
    for (const QPoint &corner : corners) {
        for (int y = corner.y(); y < corner.y() + kCornerPatch; ++y) {
            for (int x = corner.x(); x < corner.x() + kCornerPatch; ++x) {
                samples.append(bitmap.color(x, y));
                opacity += samples.last().alpha();
            }
        }
    }
    if (opacity / samples.size() < kOpaqueCorners)
        return false;

    const ThemeColor backdrop = ThemeColor::average(samples);
    const int count = bitmap.pixelCount();
    for (int i = 0; i < count; ++i) {
        const ThemeColor color = bitmap.colorAt(i);
        const double dr = color.red() - backdrop.red();
        const double dg = color.green() - backdrop.green();
        const double db = color.blue() - backdrop.blue();
        const double t = (std::sqrt(dr * dr + dg * dg + db * db) - kKeyDistance) / kKeyDistance;
        if (t >= 1)
            continue;
        const double factor = t > 0 ? t : 0;
        std::uint8_t *p = bitmap.pixels.data() + std::size_t(i) * 4;
        for (int c = 0; c < 4; ++c)
            p[c] = std::uint8_t(std::lround(p[c] * factor));
    }
    return true;
}

std::optional<IconSheetSlicer::Borders> IconSheetSlicer::gutterBorders(const RGBABitmap &bitmap,
                                                                       int columns, int rows)
{
    if (!isSearchable(bitmap, columns, rows))
        return std::nullopt;

    // One pass gathers both the column and the row sums.
    std::vector<qint64> columnSums(std::size_t(bitmap.width), 0);
    std::vector<qint64> rowSums(std::size_t(bitmap.height), 0);
    const std::uint8_t *alpha = bitmap.pixels.data() + 3;
    for (int y = 0; y < bitmap.height; ++y) {
        qint64 rowSum = 0;
        for (int x = 0; x < bitmap.width; ++x, alpha += 4) {
            columnSums[std::size_t(x)] += *alpha;
            rowSum += *alpha;
        }
        rowSums[std::size_t(y)] = rowSum;
    }

    Borders borders;
    borders.columns = bordersAlong(columnSums, bitmap.width, columns);
    borders.rows = bordersAlong(rowSums, bitmap.height, rows);
    if (borders.columns.isEmpty() || borders.rows.isEmpty())
        return std::nullopt;
    return borders;
}

QImage IconSheetSlicer::centerOnSquare(const QImage &picture)
{
    const std::optional<RGBABitmap> bitmap = RGBABitmap::init(picture);
    if (!bitmap)
        return {};
    const PaintedBox box = paintedBox(*bitmap, 0, bitmap->width, 0, bitmap->height);
    if (box.maxX < 0)
        return {};
    return centerOnSquare(*bitmap, box.minX, box.minY, box.maxX, box.maxY);
}

QImage IconSheetSlicer::centerOnSquare(const RGBABitmap &bitmap, int minX, int minY, int maxX,
                                       int maxY)
{
    if (!bitmap.isValid() || minX < 0 || minY < 0 || maxX >= bitmap.width || maxY >= bitmap.height
        || maxX < minX || maxY < minY)
        return {};
    const QImage crop = bitmap.croppedImage(minX, minY, maxX - minX + 1, maxY - minY + 1);
    if (crop.isNull())
        return {};
    const int side = int(std::ceil(std::max(crop.width(), crop.height()) / kObjectShareOfCanvas));
    QImage canvas(side, side, QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::transparent);
    canvas.setColorSpace(QColorSpace::SRgb);
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint((side - crop.width()) / 2, (side - crop.height()) / 2), crop);
    return canvas;
}

} // namespace brivel
