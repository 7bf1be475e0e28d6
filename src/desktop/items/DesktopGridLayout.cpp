// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopGridLayout.h"

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

// How many cells of `cell` separated by `gap` fit into `extent`: the last cell needs no gap
// after it. Non-finite sizes and quotients past 64 bits count as nothing fitting, so a broken
// geometry yields an empty grid instead of an undefined conversion.
qint64 gridCellCount(double extent, double cell, double gap)
{
    if (!(cell > 0) || !(cell + gap > 0) || cell > extent)
        return 0;
    if (!std::isfinite(extent) || !std::isfinite(cell) || !std::isfinite(gap))
        return 0;
    const double count = std::floor((extent + gap) / (cell + gap));
    if (!std::isfinite(count) || count < 0 || count >= 9.223372036854775808e18)
        return 0;
    return static_cast<qint64>(count);
}

bool gridCellTouchesReserved(const QList<QRectF> &reserved, const QRectF &cell)
{
    return std::any_of(reserved.cbegin(), reserved.cend(),
                       [&](const QRectF &area) { return cell.intersects(area); });
}

} // namespace

qint64 DesktopGridLayout::columnCount() const
{
    return gridCellCount(contentRect.width(), cellSize.width(), spacing.width());
}

qint64 DesktopGridLayout::rowCount() const
{
    return gridCellCount(contentRect.height(), cellSize.height(), spacing.height());
}

double DesktopGridLayout::rowSpacing() const
{
    const double height = contentRect.height();
    const double cell = cellSize.height();
    const double gap = spacing.height();
    if (!fillsHeight)
        return gap;
    const qint64 rows = gridCellCount(height, cell, gap);
    if (rows < 2)
        return gap;
    // The top row starts at the top edge and the last row ends at the bottom edge.
    return std::max(gap, (height - cell * double(rows)) / double(rows - 1));
}

QRectF DesktopGridLayout::frame(const GridSlot &slot) const
{
    const double cw = cellSize.width();
    const double ch = cellSize.height();
    const double sw = spacing.width();
    const double column = double(slot.column);
    const double x = alignment == GridAlignment::Left
                         ? contentRect.left() + column * (cw + sw)
                         : contentRect.right() - (column + 1) * cw - column * sw;
    const double y = contentRect.top() + double(slot.row) * (ch + rowSpacing());
    return QRectF(x, y, cw, ch);
}

bool DesktopGridLayout::contains(const GridSlot &slot) const
{
    return slot.column >= 0 && slot.column < columnCount() && slot.row >= 0
           && slot.row < rowCount();
}

bool DesktopGridLayout::isUsable(const GridSlot &slot) const
{
    return contains(slot) && !gridCellTouchesReserved(reservedRects, frame(slot));
}

QList<GridSlot> DesktopGridLayout::freeSlots() const
{
    const qint64 columns = columnCount();
    const qint64 rows = rowCount();
    QList<GridSlot> slots;
    for (qint64 column = 0; column < columns; ++column) {
        for (qint64 row = 0; row < rows; ++row) {
            const GridSlot slot{column, row};
            if (!gridCellTouchesReserved(reservedRects, frame(slot)))
                slots.append(slot);
        }
    }
    return slots;
}

namespace {

std::optional<GridSlot> nearestGridSlotIn(const DesktopGridLayout &grid,
                                          const QList<GridSlot> &candidates,
                                          const QSet<GridSlot> &skip, QPointF point)
{
    std::optional<GridSlot> best;
    double bestDistance = 0;
    for (const GridSlot &slot : candidates) {
        if (skip.contains(slot))
            continue;
        const QPointF centre = grid.frame(slot).center();
        const double distance = std::hypot(centre.x() - point.x(), centre.y() - point.y());
        // Strictly nearer only: of equally near slots the first in fill order stays.
        if (!best || distance < bestDistance) {
            best = slot;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

std::optional<GridSlot> DesktopGridLayout::nearestFreeSlot(const QSet<GridSlot> &skip,
                                                           QPointF point) const
{
    return nearestGridSlotIn(*this, freeSlots(), skip, point);
}

GridAssignment DesktopGridLayout::place(const QStringList &names,
                                        const QHash<QString, GridSlot> &preferred) const
{
    const QList<GridSlot> free = freeSlots();
    GridAssignment result;
    QSet<GridSlot> used;

    for (const QString &name : names) {
        const auto wish = preferred.constFind(name);
        if (wish == preferred.cend() || result.slots.contains(name))
            continue;
        if (!used.contains(*wish) && isUsable(*wish)) {
            result.slots.insert(name, *wish);
            used.insert(*wish);
        }
    }
    for (const QString &name : names) {
        const auto wish = preferred.constFind(name);
        if (wish == preferred.cend() || result.slots.contains(name))
            continue;
        if (const std::optional<GridSlot> near = nearestGridSlotIn(*this, free, used,
                                                                   frame(*wish).center())) {
            result.slots.insert(name, *near);
            used.insert(*near);
        }
    }
    qsizetype next = 0;
    for (const QString &name : names) {
        if (result.slots.contains(name))
            continue;
        while (next < free.size() && used.contains(free[next]))
            ++next;
        if (next < free.size()) {
            result.slots.insert(name, free[next]);
            used.insert(free[next]);
            ++next;
        } else {
            result.overflow.append(name);
        }
    }
    if (!free.isEmpty())
        result.overflowSlot = free.last();
    return result;
}

QHash<QString, GridSlot> DesktopGridLayout::placeNear(const QStringList &names,
                                                      const QHash<QString, GridSlot> &slots,
                                                      QPointF point) const
{
    QHash<QString, GridSlot> kept = slots;
    for (const QString &name : names)
        kept.remove(name);
    QSet<GridSlot> used;
    for (const GridSlot &slot : std::as_const(kept))
        used.insert(slot);
    const QList<GridSlot> free = freeSlots();
    for (const QString &name : names) {
        if (const std::optional<GridSlot> near = nearestGridSlotIn(*this, free, used, point)) {
            kept.insert(name, *near);
            used.insert(*near);
        }
    }
    return kept;
}

GridSignature DesktopGridLayout::signature() const
{
    return GridSignature{cellSize.width(), cellSize.height(), spacing.width(), spacing.height(),
                         alignment};
}

} // namespace brivel
