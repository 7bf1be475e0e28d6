// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <optional>

namespace brivel {

struct DockObjectQuality;

/// How a sheet of painted objects is laid out: the object count, the grid and the cell side. The
/// sheet image is columns × cellPixels wide and rows × cellPixels high.
struct SheetGrid
{
    qint64 count = 0;
    qint64 columns = 0;
    qint64 rows = 0;
    qint64 cellPixels = 0;

    friend bool operator==(const SheetGrid &, const SheetGrid &) = default;
};

/// The grid for `count` objects under `quality`: no empty cells where possible, then a shape
/// near 3:2, never longer than 3:1; cells of at least the preset's size, in steps of 16 pixels.
/// None for a count under 1 or above the preset's objects per sheet, or a sheet over 3840 pixels.
std::optional<SheetGrid> chooseSheetGrid(qint64 count, const DockObjectQuality &quality);

} // namespace brivel
