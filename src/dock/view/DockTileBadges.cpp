// SPDX-License-Identifier: MIT
#include "dock/view/DockTileBadges.h"

#include "look/DesktopStyle.h"
#include "dock/shelf/DockBadgeBoard.h"
#include "foundation/Luminance.h"

#include <algorithm>

namespace brivel {

namespace DockTileBadges {

std::optional<DockBadgeView> badgeView(const DockTile &tile, const DockBadgeBoard *board,
                                       const DockMetrics &metrics, const DesktopStyle &style)
{
    std::optional<DockBadge> badge;
    std::optional<PaintedImage> painted;
    std::optional<DockBadgeInk> paintedInk;
    if (const DockTile::MinimizedCollection *collection = tile.minimizedCollection()) {
        // The window count needs no board: without one it shows as a default board would, on
        // the plain circle.
        badge = DockBadge{QString::number(collection->windows.size())};
        if (board) {
            painted = board->paintedBadge();
            paintedInk = board->paintedInk();
        }
    } else if (tile.isApp() && board) {
        badge = board->badgeForPath(tile.path);
        painted = board->paintedBadge();
        paintedInk = board->paintedInk();
    }
    if (!badge)
        return std::nullopt;

    DockBadgeView view;
    view.badge = *badge;
    view.style = style.dock;
    view.versionToken = style.versionTokens.value(QStringLiteral("badge"), 0);
    if (painted && !painted->isNull()) {
        view.painted = painted;
        view.ink = paintedInk.value_or(DockBadgeInk::defaultInk());
    } else {
        const ThemeColor &accent = style.dock.accentColor;
        view.ink = DockBadgeInk::forBackdrop(relativeLuminance(accent), 0, accent);
    }
    double factor = 0.96;
    if (metrics.freestanding)
        factor = metrics.showcase ? 36.0 / 35.0 : 1.3;
    view.size = std::max(18.0, metrics.tileSize * factor * 0.36);
    return view;
}

std::optional<QRectF> badgeOverlay(const DockTile &tile, const DockBadgeBoard *board,
                                   const DockMetrics &metrics, const QRectF &geometry,
                                   const DesktopStyle &style, double iconSide)
{
    const std::optional<DockBadgeView> view = badgeView(tile, board, metrics, style);
    if (!view)
        return std::nullopt;
    const double s = view->size;
    const QPointF centre(geometry.x() + geometry.width() / 2 + iconSide / 2 - 0.3 * s,
                         geometry.y() + geometry.height() / 2 - iconSide / 2 + 0.3 * s);
    return QRectF(centre - QPointF(s / 2, s / 2), QSizeF(s, s));
}

int refreshBadge(const DockTile &tile, const DockBadgeBoard *board, bool hasHandler,
                 bool reduceMotion)
{
    if (!tile.isApp() || !board || !hasHandler || reduceMotion)
        return 0;
    return board->attentionForPath(tile.path) >= 1 ? 1 : 0;
}

} // namespace DockTileBadges

} // namespace brivel
