// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockMetrics.h"
#include "dock/model/DockTile.h"
#include "dock/shelf/DockBadgeView.h"

#include <QRectF>

#include <optional>

namespace brivel {

class DockBadgeBoard;
struct DesktopStyle;

/// What a Dock tile shows and does for its badge: the badge view, where it sits over the icon and
/// whether a change of the app's attention count makes the tile hop. Main thread.
namespace DockTileBadges {

/// The badge of `tile` with the board `board` (the Dock's environment; null: none) in `style`, at
/// the tile size of `metrics`: for an app, the board's shown badge for its path; for the
/// Minimized Windows tile, its number of windows (on a default board's plain circle when there is
/// no board); none for any other tile. On the board's painted medallion in its measured ink, else
/// on the accent circle in the ink the accent asks for. Side: tile size × 0.96 (× 1.3 for a
/// freestanding object, × 36/35 in the showcase) × 0.36, never below 18.
std::optional<DockBadgeView> badgeView(const DockTile &tile, const DockBadgeBoard *board,
                                       const DockMetrics &metrics, const DesktopStyle &style);

/// The square of the tile's badge near the top-right corner of an icon of side `iconSide` centred
/// in `geometry`, overhanging the icon's corner by 0.2 of its side each way; none while the tile
/// has no badge.
std::optional<QRectF> badgeOverlay(const DockTile &tile, const DockBadgeBoard *board,
                                   const DockMetrics &metrics, const QRectF &geometry,
                                   const DesktopStyle &style, double iconSide);

/// How many hops to add to the tile's bounces after the app's attention count changed: one for
/// an app tile with a board, a count of at least 1, a handler, and Reduce Motion off; else 0.
int refreshBadge(const DockTile &tile, const DockBadgeBoard *board, bool hasHandler,
                 bool reduceMotion);

} // namespace DockTileBadges

} // namespace brivel
