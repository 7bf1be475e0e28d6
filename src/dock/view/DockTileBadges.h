// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockMetrics.h"
#include "dock/model/DockStyle.h"
#include "dock/model/DockTile.h"
#include "dock/shelf/DockBadgeView.h"

#include <QRectF>

#include <optional>

namespace brivel {

class DockBadgeBoard;

/// What a Dock tile shows and does for its badge. Until the Dock's badges arrive no tile has a
/// badge and none hops for attention; these keep the shape the tile view calls. Main thread.
namespace DockTileBadges {

/// The badge of `tile` drawn in `style` at the tile size of `metrics`; none yet.
inline std::optional<DockBadgeView> badgeView(const DockTile & /*tile*/,
                                              const DockBadgeBoard * /*board*/,
                                              const DockMetrics & /*metrics*/,
                                              const DockStyle & /*style*/)
{
    return std::nullopt;
}

/// The square of the tile's badge over an icon of side `iconSide` centred in `geometry`; none
/// while the tile has no badge.
inline std::optional<QRectF> badgeOverlay(const DockTile & /*tile*/,
                                          const DockBadgeBoard * /*board*/,
                                          const DockMetrics & /*metrics*/,
                                          const QRectF & /*geometry*/, const DockStyle & /*style*/,
                                          double /*iconSide*/)
{
    return std::nullopt;
}

/// How many attention hops to add to the tile's bounces after the app's attention count
/// changed; 0 yet.
inline int refreshBadge(const DockTile & /*tile*/, const DockBadgeBoard * /*board*/,
                        bool /*hasHandler*/, bool /*reduceMotion*/)
{
    return 0;
}

} // namespace DockTileBadges

} // namespace brivel
