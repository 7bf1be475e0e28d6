// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopNavigation.h"

#include "desktop/items/DesktopGridLayout.h"
#include "desktop/items/GridAssignment.h"

#include <cmath>

namespace brivel::DesktopNavigation {

FrameMap frames(const QList<DesktopItem> &items, const GridAssignment &assignment,
                const DesktopGridLayout &grid)
{
    // Every overflowing item stands on the one overflow slot: its frame and the names that use
    // it are worked out once, not per item.
    std::optional<QRectF> overflowFrame;
    QSet<QString> overflowing;
    if (assignment.overflowSlot && !assignment.overflow.isEmpty()) {
        overflowFrame = grid.frame(*assignment.overflowSlot);
        overflowing = QSet<QString>(assignment.overflow.cbegin(), assignment.overflow.cend());
    }
    FrameMap map;
    map.reserve(items.size());
    for (const DesktopItem &item : items) {
        if (const auto slot = assignment.slots.constFind(item.name);
            slot != assignment.slots.constEnd())
            map.append({item.url, grid.frame(*slot)});
        else if (overflowFrame && overflowing.contains(item.name))
            map.append({item.url, *overflowFrame});
    }
    return map;
}

std::optional<QUrl> nearest(const std::optional<QUrl> &current, Direction direction,
                            const FrameMap &frames, const QList<QUrl> &order)
{
    const QRectF *from = nullptr;
    if (current) {
        for (const auto &[url, frame] : frames) {
            if (url == *current) {
                from = &frame;
                break;
            }
        }
    }
    if (!from) {
        // No usable current item: start from the first item of the folder that is on the grid.
        QSet<QUrl> placed;
        placed.reserve(frames.size());
        for (const auto &entry : frames)
            placed.insert(entry.first);
        for (const QUrl &url : order) {
            if (placed.contains(url))
                return url;
        }
        return std::nullopt;
    }

    const QPointF centre = from->center();
    const QUrl *best = nullptr;
    double bestScore = 0;
    // The map is in folder order, so of equal scores the first item of the folder wins, the
    // same one on every run.
    for (const auto &[url, frame] : frames) {
        if (url == *current)
            continue;
        const QPointF mid = frame.center();
        double primary = 0;
        double secondary = 0;
        switch (direction) {
        case Direction::Upward:
            primary = centre.y() - mid.y();
            secondary = mid.x() - centre.x();
            break;
        case Direction::Downward:
            primary = mid.y() - centre.y();
            secondary = mid.x() - centre.x();
            break;
        case Direction::Leftward:
            primary = centre.x() - mid.x();
            secondary = mid.y() - centre.y();
            break;
        case Direction::Rightward:
            primary = mid.x() - centre.x();
            secondary = mid.y() - centre.y();
            break;
        }
        // Level with the current icon or behind it never counts as ahead.
        if (!(primary > 0))
            continue;
        const double score = primary + 2 * std::abs(secondary);
        if (!best || score < bestScore) {
            best = &url;
            bestScore = score;
        }
    }
    return best ? std::optional<QUrl>(*best) : std::nullopt;
}

QSet<QUrl> urls(const QRectF &rect, const FrameMap &frames)
{
    // A rectangle given with a negative extent covers the same area as its normalized form.
    const QRectF area = rect.normalized();
    QSet<QUrl> hit;
    for (const auto &[url, frame] : frames) {
        // Strict on both sides, so icons the rectangle only touches stay out, while a drag that
        // is still a line across an icon already takes it.
        if (area.left() < frame.right() && frame.left() < area.right()
            && area.top() < frame.bottom() && frame.top() < area.bottom())
            hit.insert(url);
    }
    return hit;
}

} // namespace brivel::DesktopNavigation
