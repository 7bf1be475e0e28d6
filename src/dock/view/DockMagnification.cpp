// SPDX-License-Identifier: MIT
#include "dock/view/DockMagnification.h"

#include "look/versions/VersionSwitchTiming.h"

#include <QEasingCurve>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brivel {

namespace {

// How far the bump reaches to each side of the pointer, in tile sizes.
constexpr qreal kMagnificationSpread = 2.5;

qreal magnificationAlongDock(const QPointF &point, DockOrientation orientation)
{
    return orientation == DockOrientation::Bottom ? point.x() : point.y();
}

// 1 while the pointer is over the row, falling to 0 over the ease back after it left.
qreal magnificationHoverStrength(const DockHover &hover, const QDateTime &now)
{
    if (!hover.leftAt)
        return 1;
    const qreal duration = qreal(dockMagnificationEaseBack.count());
    const qreal progress = std::clamp(qreal(hover.leftAt->msecsTo(now)) / duration, 0.0, 1.0);
    static const QEasingCurve curve = VersionSwitchTiming::easeOut();
    return 1 - curve.valueForProgress(progress);
}

} // namespace

DockHover dockHoverMoved(const DockHover &hover, const QPointF &location,
                         DockOrientation orientation, bool magnifies)
{
    if (!magnifies)
        return hover;
    return DockHover{magnificationAlongDock(location, orientation), std::nullopt};
}

DockHover dockHoverEnded(const DockHover &hover, const QDateTime &now)
{
    if (!hover.pointer || hover.leftAt)
        return hover;
    return DockHover{hover.pointer, now};
}

bool isDockHoverEasingBack(const DockHover &hover, const QDateTime &now)
{
    return hover.pointer && hover.leftAt
           && hover.leftAt->msecsTo(now) < dockMagnificationEaseBack.count();
}

qreal dockMagnificationCurve(qreal magnifiedSize, qreal tileSize, qreal distance)
{
    if (!std::isfinite(tileSize) || tileSize <= 0 || !std::isfinite(magnifiedSize)
        || tileSize >= magnifiedSize || std::isnan(distance))
        return 1;
    const qreal u = std::min(1.0, std::abs(distance) / (kMagnificationSpread * tileSize));
    const qreal weight = (1 + std::cos(std::numbers::pi * u)) / 2;
    return 1 + (magnifiedSize / tileSize - 1) * weight;
}

qreal dockMagnification(std::optional<qreal> magnifiedSize, qreal tileSize,
                        DockOrientation orientation, const DockHover &hover,
                        const std::optional<QRectF> &frame, bool isDragging, const QDateTime &now)
{
    if (!magnifiedSize || !hover.pointer || !frame || isDragging)
        return 1;
    const qreal centre = magnificationAlongDock(frame->center(), orientation);
    const qreal full = dockMagnificationCurve(*magnifiedSize, tileSize, *hover.pointer - centre);
    // Easing the bump's height rather than the pointer's place: the pointer has no place to go
    // once it left, so every tile settles to its normal size along the same curve.
    return 1 + (full - 1) * magnificationHoverStrength(hover, now);
}

} // namespace brivel
