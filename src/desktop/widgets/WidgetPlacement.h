// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/widgets/DesktopWidget.h"
#include "style/RecipeCoding.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <array>
#include <optional>

namespace brivel {

struct DesktopGridLayout;

/// Where one display's desktop widgets are drawn: frames wholly inside `bounds` (the usable area,
/// top-left origin, points) on a 16-point grid counted from its top-left corner, kept 8 points
/// clear of `blocked` (the icon column, the Rare Zida) and of each other. Pure: a frame found
/// here is never written back to the widget.
struct WidgetPlacement
{
    /// The corners of the Move menu; raw values are the case names.
    enum class Corner {
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight
    };

    static constexpr double gridStep = 16;
    static constexpr double clearance = 8;

    QRectF bounds;
    QList<QRectF> blocked;

    friend bool operator==(const WidgetPlacement &, const WidgetPlacement &) = default;

    /// A frame per widget id, in list order so earlier widgets win: a saved position for
    /// `displayKey` that fits is used unsnapped, else the free spot nearest to it (or to
    /// `preferredOrigin` when none is saved). A widget with no room is missing from the map.
    QHash<QUuid, QRectF> frames(const QList<DesktopWidget> &widgets, const QString &displayKey,
                                QSizeF clockSize, QPointF preferredOrigin) const;
    /// The w × h frame on the grid spot nearest to `proposed` (snapped to the grid first) that
    /// fits; of equally near spots the upper, then the left one. None when nothing fits or a
    /// size or the bounds are not finite.
    std::optional<QRectF> nearestFreeFrame(const QList<QRectF> &avoid, double width, double height,
                                           QPointF proposed) const;
    /// Inside `bounds` (edges may coincide) and, grown by the clearance, intersecting neither
    /// `blocked` nor `avoid` (sharing an edge is no intersection).
    bool fits(const QRectF &frame, const QList<QRectF> &avoid) const;
    /// The full-height band of the first columns, from the grid's alignment side, that `itemCount`
    /// items fill packed column by column (at least one column); none when the grid has no column.
    static std::optional<QRectF> iconColumn(const DesktopGridLayout &grid, qint64 itemCount);
};

template<>
struct EnumRawValues<WidgetPlacement::Corner>
{
    static constexpr std::array values{
        std::pair{WidgetPlacement::Corner::TopLeft, "topLeft"},
        std::pair{WidgetPlacement::Corner::TopRight, "topRight"},
        std::pair{WidgetPlacement::Corner::BottomLeft, "bottomLeft"},
        std::pair{WidgetPlacement::Corner::BottomRight, "bottomRight"}};
};

} // namespace brivel
