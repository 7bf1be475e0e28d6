// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopItem.h"

#include <QList>
#include <QRectF>
#include <QSet>
#include <QUrl>

#include <optional>
#include <utility>

namespace brivel {

struct DesktopGridLayout;
struct GridAssignment;

} // namespace brivel

/// The geometry of keyboard navigation and the marquee over the desktop icons: stateless and pure,
/// in the desktop view's coordinates (top-left origin, y down). Nothing is cached; callers build
/// the frame map afresh for each arrow key and each marquee step.
namespace brivel::DesktopNavigation {

/// A direction of arrow-key movement between desktop icons.
enum class Direction {
    Upward,
    Downward,
    Leftward,
    Rightward
};

/// Icon frames by item URL, one entry per item that has a slot, in folder order (the order of
/// the items `frames` was given). Items on the shared overflow slot have equal frames.
using FrameMap = QList<std::pair<QUrl, QRectF>>;

/// The frame at which the icon grid draws each item: its slot in `assignment`, else the shared
/// overflow slot when it overflows and the assignment has one, else no entry.
FrameMap frames(const QList<DesktopItem> &items, const GridAssignment &assignment,
                const DesktopGridLayout &grid);

/// The item to select after an arrow key: of the frames ahead of `current` in `direction`, the
/// one with the smallest distance along the direction plus twice the distance across it (between
/// midpoints); equal scores go to the earliest in `frames`' order. None when nothing lies ahead.
/// Without a usable current item (none, or without a frame) the first URL of `order` that has a
/// frame; none when there is no such URL.
std::optional<QUrl> nearest(const std::optional<QUrl> &current, Direction direction,
                            const FrameMap &frames, const QList<QUrl> &order);

/// The URLs whose frames overlap `rect`: along each axis each of the two starts before the other
/// ends. A frame that only touches the rectangle's edge is not hit, a frame that a rectangle of
/// zero height or width crosses is; negative extents count as the normalized rectangle.
QSet<QUrl> urls(const QRectF &rect, const FrameMap &frames);

} // namespace brivel::DesktopNavigation
