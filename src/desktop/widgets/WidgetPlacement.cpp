// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetPlacement.h"

#include "desktop/items/DesktopGridLayout.h"

#include <algorithm>
#include <cmath>

namespace brivel {

QHash<QUuid, QRectF> WidgetPlacement::frames(const QList<DesktopWidget> &widgets,
                                             const QString &displayKey, QSizeF clockSize,
                                             QPointF preferredOrigin) const
{
    QHash<QUuid, QRectF> result;
    QList<QRectF> placed;
    for (const DesktopWidget &widget : widgets) {
        const QSizeF size = widget.pointSize(clockSize);
        QPointF proposed = preferredOrigin;
        std::optional<QRectF> frame;
        if (const auto saved = widget.positions.constFind(displayKey);
            saved != widget.positions.cend()) {
            const QRectF savedFrame(bounds.left() + saved->left, bounds.top() + saved->top,
                                    size.width(), size.height());
            if (fits(savedFrame, placed))
                frame = savedFrame; // the user's own spot, deliberately not snapped
            else
                proposed = savedFrame.topLeft();
        }
        if (!frame)
            frame = nearestFreeFrame(placed, size.width(), size.height(), proposed);
        if (!frame)
            continue;
        result.insert(widget.id, *frame);
        placed.append(*frame);
    }
    return result;
}

std::optional<QRectF> WidgetPlacement::nearestFreeFrame(const QList<QRectF> &avoid, double width,
                                                        double height, QPointF proposed) const
{
    const double minX = bounds.left();
    const double minY = bounds.top();
    // std::round takes halves away from zero: 8 points past a line snap to the farther line.
    const double sx = minX + gridStep * std::round((proposed.x() - minX) / gridStep);
    const double sy = minY + gridStep * std::round((proposed.y() - minY) / gridStep);
    if (fits(QRectF(sx, sy, width, height), avoid))
        return QRectF(sx, sy, width, height);

    const double columns = std::floor((bounds.width() - width) / gridStep);
    const double rows = std::floor((bounds.height() - height) / gridStep);
    // A non-finite count would make the scan below endless or undefined.
    if (!std::isfinite(columns) || !std::isfinite(rows) || columns < 0 || rows < 0)
        return std::nullopt;

    std::optional<QRectF> best;
    double bestDistance = 0;
    for (qint64 j = 0; j <= qint64(rows); ++j) {
        for (qint64 i = 0; i <= qint64(columns); ++i) {
            const double x = minX + gridStep * double(i);
            const double y = minY + gridStep * double(j);
            // Distance first: once a near spot is found, most spots fail here without any
            // rectangle test.
            const double distance = std::hypot(x - sx, y - sy);
            if (best && !(distance < bestDistance))
                continue;
            const QRectF candidate(x, y, width, height);
            if (fits(candidate, avoid)) {
                best = candidate;
                bestDistance = distance;
            }
        }
    }
    return best;
}

bool WidgetPlacement::fits(const QRectF &frame, const QList<QRectF> &avoid) const
{
    const bool inside = frame.left() >= bounds.left() && frame.top() >= bounds.top()
                        && frame.right() <= bounds.right() && frame.bottom() <= bounds.bottom();
    if (!inside)
        return false;
    const QRectF grown = frame.adjusted(-clearance, -clearance, clearance, clearance);
    const auto touches = [&](const QRectF &other) { return grown.intersects(other); };
    return std::none_of(blocked.cbegin(), blocked.cend(), touches)
           && std::none_of(avoid.cbegin(), avoid.cend(), touches);
}

std::optional<QRectF> WidgetPlacement::iconColumn(const DesktopGridLayout &grid, qint64 itemCount)
{
    const qint64 rows = std::max<qint64>(grid.rowCount(), 1);
    const qint64 needed = std::max<qint64>((itemCount + rows - 1) / rows, 1);
    const qint64 columns = grid.columnCount();
    if (columns < 1)
        return std::nullopt;
    const double k = double(std::min(columns, needed));
    const double width = k * grid.cellSize.width() + (k - 1) * grid.spacing.width();
    const QRectF &content = grid.contentRect;
    const double x = grid.alignment == GridAlignment::Left ? content.left()
                                                           : content.right() - width;
    return QRectF(x, content.top(), width, content.height());
}

} // namespace brivel
