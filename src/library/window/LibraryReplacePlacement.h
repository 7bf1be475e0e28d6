// SPDX-License-Identifier: MIT
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace brivel {

/// Where the replace question's panel goes, in global Qt coordinates (top-left origin).
namespace LibraryReplacePlacement {

/// The top-left corner of a panel of `size` next to `anchor` within `visible` (the visible area
/// of the anchor's screen): centred on the anchor horizontally, 10 points above it, or 10 points
/// below when it would not fit above; then kept inside the area, the right edge winning when the
/// panel is wider and the top edge when it is taller. Pure.
QPointF panelOrigin(QSizeF size, const QRectF &anchor, const QRectF &visible);

} // namespace LibraryReplacePlacement
} // namespace brivel
