// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>

namespace brivel {

/// `frame` moved into `area` (y downwards): each side shrinks to the area's when larger (a frame
/// never grows here), then the frame moves the least it must to lie inside. When an edge cannot
/// hold, the right and the bottom edge win; otherwise the top edge stays where it can.
QRectF clampedWindowFrame(const QRectF &frame, const QRectF &area);

} // namespace brivel
