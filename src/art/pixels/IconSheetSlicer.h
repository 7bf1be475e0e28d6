// SPDX-License-Identifier: MIT
#pragma once

#include "art/pixels/RGBABitmap.h"
#include "style/IconCategory.h"
#include "style/RecipeCoding.h"

#include <QHash>
#include <QImage>
#include <QList>

#include <array>
#include <optional>
#include <utility>

namespace brivel {

/// Cuts a painted sheet of small pictures into single pictures: keys out a flat painted
/// background, finds the real gutters near the nominal grid lines and, for the icon sheet,
/// checks every cell and recentres its icon on a square canvas. Keeps no state; every function
/// is pure and may run on any thread. A sheet too small to search (under 8 pixels a side, or
/// fewer than columns + 1 by rows + 1 pixels) gives an empty result.
class IconSheetSlicer
{
public:
    /// What is wrong with one cell of the icon sheet. JSON: the raw value.
    enum class CellIssue {
        Empty,     // under 2 % of the cell is painted
        CutOff,    // the object reaches the outer two pixel rows or columns of its cell
        OffCenter, // the object's box centre lies over a fifth of the cell away from its centre
    };

    /// The icon sheet cut up: the recentred icon of every cell that has one, the issue of every
    /// faulty cell (a cut-off or off-centre cell keeps its icon; an empty one has none), and
    /// whether a painted background was keyed out first.
    struct Result
    {
        QHash<IconCategory, QImage> icons;
        QHash<IconCategory, CellIssue> issues;
        bool keyedBackground = false;
    };

    /// The cells of any sheet by index (row × columns + column).
    struct Cells
    {
        QHash<int, QImage> images;
        QHash<int, CellIssue> issues;
        bool keyedBackground = false;
    };

    /// One inspected cell: its recentred icon (null when none) and its issue.
    struct CellInspection
    {
        QImage image;
        std::optional<CellIssue> issue;
    };

    /// The gutters found: column borders from 0 to width and row borders from 0 to height, so
    /// cell (i, j) spans columns[i] ..< columns[i + 1] and rows[j] ..< rows[j + 1].
    struct Borders
    {
        QList<int> columns;
        QList<int> rows;
    };

    /// Pixels with at least this alpha belong to a painted object; fainter ones are halo.
    static constexpr int paintedAlpha = 25;
    static constexpr int iconSheetColumns = 4;
    static constexpr int iconSheetRows = 5;

    /// The 4 × 5 icon sheet cut into the twenty icon categories in declaration order, row by
    /// row. None when the sheet cannot be drawn or is too small.
    static std::optional<Result> sliceSheet(const QImage &sheet);
    /// The same for a sheet already in a bitmap, keyed in place.
    static std::optional<Result> sliceSheet(RGBABitmap sheet);
    /// The keyed cells of a sheet, cropped but neither trimmed nor recentred, for the indices
    /// below min(columns × rows, count). Empty when an argument is below 1 or the sheet cannot
    /// be drawn or is too small.
    static QHash<int, QImage> cutGrid(const QImage &sheet, int columns, int rows, int count);
    /// The same for a sheet already in a bitmap, keyed in place.
    static QHash<int, QImage> cutGrid(RGBABitmap sheet, int columns, int rows, int count);
    /// Every cell below min(columns × rows, count) inspected. None when the sheet cannot be
    /// drawn, an argument is below 1 or the sheet is too small.
    static std::optional<Cells> sliceCells(const QImage &sheet, int columns, int rows, int count);
    /// The same for a sheet already in a bitmap, keyed in place.
    static std::optional<Cells> sliceCells(RGBABitmap sheet, int columns, int rows, int count);
    /// One cell, columns firstColumn ..< endColumn and rows firstRow ..< endRow of `sheet`.
    /// A range outside the sheet or empty gives no image and `Empty`.
    static CellInspection inspectCell(int firstColumn, int endColumn, int firstRow, int endRow,
                                      const RGBABitmap &sheet);
    /// Keys a flat painted background out of `bitmap` in place: when the four 8 × 8 corner
    /// patches are mostly opaque, pixels near their average colour become transparent (fading
    /// between 0.12 and 0.24 away). False, and the bitmap untouched, when the corners are
    /// mostly transparent or the bitmap is under 8 pixels a side.
    static bool keyOutBackground(RGBABitmap &bitmap);
    /// The gutters of `bitmap` for a grid of columns × rows: each inner border is the column (or
    /// row) of least alpha within a fifth of a cell of its nominal line. None when the bitmap is
    /// too small for the grid.
    static std::optional<Borders> gutterBorders(const RGBABitmap &bitmap, int columns, int rows);
    /// The object of `picture` (its box of pixels with alpha 25 or more) centred on a
    /// transparent square whose side is the box's longer side / 0.84, rounded up. Null when the
    /// picture is null or has no such pixel.
    static QImage centerOnSquare(const QImage &picture);
    /// The same for the box minX…maxX × minY…maxY (inclusive) of `bitmap`. Null when the box
    /// is empty or reaches outside the bitmap.
    static QImage centerOnSquare(const RGBABitmap &bitmap, int minX, int minY, int maxX, int maxY);
};

template<>
struct EnumRawValues<IconSheetSlicer::CellIssue>
{
    static constexpr std::array values{
        std::pair{IconSheetSlicer::CellIssue::Empty, "empty"},
        std::pair{IconSheetSlicer::CellIssue::CutOff, "cutOff"},
        std::pair{IconSheetSlicer::CellIssue::OffCenter, "offCenter"}};
};

} // namespace brivel
