// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/GridAssignment.h"
#include "desktop/items/GridSignature.h"
#include "userfiles/GridSlot.h"
#include "recipe/ThemeGrid.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QStringList>

#include <optional>

namespace brivel {

/// One display's desktop icon grid: equal cells laid from the top of `contentRect` and from its
/// right or left edge, keeping off `reservedRects`. Coordinates are the display's desktop view
/// (top-left origin). Every operation is pure; nothing fails: a grid whose cells do not fit has
/// no columns or rows and so no free slot. Items are named by their file name.
struct DesktopGridLayout
{
    QRectF contentRect;
    QSizeF cellSize;
    QSizeF spacing;              // column gap (width) and base row gap (height)
    QList<QRectF> reservedRects; // a cell whose frame intersects one takes no icon
    GridAlignment alignment = GridAlignment::Right;
    bool fillsHeight = false; // rows spread over the whole height (`rowSpacing`)

    friend bool operator==(const DesktopGridLayout &, const DesktopGridLayout &) = default;

    /// floor((W + gap) / (cell + gap)); 0 when the cell is not positive, wider than the content,
    /// or any size is not finite, or the quotient does not fit 64 bits. `rowCount` likewise.
    qint64 columnCount() const;
    qint64 rowCount() const;
    /// The row gap in use: grown so that two or more rows span the whole height when
    /// `fillsHeight`, else (and never below) `spacing.height()`.
    double rowSpacing() const;

    /// The cell's frame; defined for any slot, inside the grid or not.
    QRectF frame(const GridSlot &slot) const;
    bool contains(const GridSlot &slot) const;
    /// Inside the grid and touching no reserved rectangle.
    bool isUsable(const GridSlot &slot) const;
    /// The slots touching no reserved rectangle, in fill order: down each column from the top,
    /// columns from the alignment side.
    QList<GridSlot> freeSlots() const;
    /// The free slot not in `skip` whose centre is nearest to `point`; of equally near slots the
    /// first in fill order. None when no such slot exists.
    std::optional<GridSlot> nearestFreeSlot(const QSet<GridSlot> &skip, QPointF point) const;

    /// Places `names` in order: usable preferred slots first (an earlier name wins a contested
    /// one), then rejected preferences at the free slot nearest to where the preferred cell would
    /// stand, then the rest in fill order; what is left over overflows. Preferences for names not
    /// in `names` are ignored.
    GridAssignment place(const QStringList &names, const QHash<QString, GridSlot> &preferred) const;
    /// `slots` with each of `names` moved (in order) to the free slot nearest to `point` that no
    /// other entry holds; a name with no such slot loses its entry. Kept entries are not checked.
    QHash<QString, GridSlot> placeNear(const QStringList &names,
                                       const QHash<QString, GridSlot> &slots, QPointF point) const;

    GridSignature signature() const;
};

} // namespace brivel
