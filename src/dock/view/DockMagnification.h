// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockOrientation.h"

#include <QDateTime>
#include <QPointF>
#include <QRectF>

#include <chrono>
#include <optional>

namespace brivel {

/// The pointer as magnification sees it, in the coordinates of the measured tile frames: where
/// it stands along the Dock while it moves over the row and, once it left, where it was last and
/// when it left (the factors then ease back to 1 over `dockMagnificationEaseBack`).
struct DockHover
{
    std::optional<qreal> pointer;    // along the Dock; none before the first move
    std::optional<QDateTime> leftAt; // none while the pointer is over the row

    friend bool operator==(const DockHover &, const DockHover &) = default;
};

inline constexpr std::chrono::milliseconds dockMagnificationEaseBack{180};

/// The pointer moved over the row to `location`: x for a bottom Dock, y for a side Dock, taken
/// at once. Ignored (the last value stays) when the Dock does not magnify.
DockHover dockHoverMoved(const DockHover &hover, const QPointF &location,
                         DockOrientation orientation, bool magnifies);
/// The pointer left the row at `now`; the first leave counts, later ones change nothing.
DockHover dockHoverEnded(const DockHover &hover, const QDateTime &now);
/// Whether the factors are still easing back to 1 at `now` (the row keeps repainting).
bool isDockHoverEasingBack(const DockHover &hover, const QDateTime &now);

/// The bump's curve: the factor of a tile whose centre is `distance` from the pointer, for tile
/// size t and magnified size M. M / t under the pointer, a raised cosine down to 1 at 2.5 t and
/// beyond; 1 when t ≤ 0, t is not finite, or t ≥ M.
qreal dockMagnificationCurve(qreal magnifiedSize, qreal tileSize, qreal distance);

/// The factor of a tile at `now`: 1 without a magnified size, without a pointer, for an
/// unmeasured tile (`frame` none) and while any tile is dragged; else the curve at the distance
/// from the pointer to the frame's middle along the Dock, easing back to 1 after the pointer left.
qreal dockMagnification(std::optional<qreal> magnifiedSize, qreal tileSize,
                        DockOrientation orientation, const DockHover &hover,
                        const std::optional<QRectF> &frame, bool isDragging, const QDateTime &now);

} // namespace brivel
