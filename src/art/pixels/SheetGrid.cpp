// SPDX-License-Identifier: MIT
#include "art/pixels/SheetGrid.h"

#include "art/prompts/DockObjectQuality.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace brivel {

namespace {

// The cell area, in square pixels, a sheet aims for: about 655 360 pixels per sheet.
constexpr double sheetArea = 655360.0;
constexpr qint64 cellStep = 16;
constexpr qint64 largestSheetSide = 3840;
constexpr double longestSideRatio = 3.0;
constexpr double preferredShape = 1.5;

} // namespace

std::optional<SheetGrid> chooseSheetGrid(qint64 count, const DockObjectQuality &quality)
{
    if (count < 1 || count > std::max<qint64>(quality.objectsPerSheet, 1))
        return std::nullopt;

    qint64 bestColumns = 0;
    qint64 bestRows = 0;
    for (qint64 columns = 1; columns <= count; ++columns) {
        const qint64 rows = (count + columns - 1) / columns;
        const double ratio = double(std::max(columns, rows)) / double(std::min(columns, rows));
        if (ratio > longestSideRatio)
            continue;
        if (bestColumns == 0) {
            bestColumns = columns;
            bestRows = rows;
            continue;
        }
        const qint64 cells = columns * rows;
        const qint64 bestCells = bestColumns * bestRows;
        const double shape = std::abs(double(columns) / double(rows) - preferredShape);
        const double bestShape = std::abs(double(bestColumns) / double(bestRows) - preferredShape);
        if (cells < bestCells || (cells == bestCells && shape < bestShape)) {
            bestColumns = columns;
            bestRows = rows;
        }
    }
    if (bestColumns == 0)
        return std::nullopt;

    const double side = std::sqrt(sheetArea / double(bestColumns * bestRows));
    const qint64 rounded = qint64(std::ceil(side / double(cellStep))) * cellStep;
    const qint64 cell = std::max(rounded, quality.cellPixels);
    if (bestColumns * cell > largestSheetSide || bestRows * cell > largestSheetSide)
        return std::nullopt;
    return SheetGrid{count, bestColumns, bestRows, cell};
}

} // namespace brivel
