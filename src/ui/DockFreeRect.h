// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QRectF>

namespace brivel {

/// `area` less the Dock panels at `panelFrames`, taken in order (Qt's global coordinates, y
/// down). A panel that does not intersect the area is skipped. A wide panel (height at most its
/// width) cuts from below: the area's bottom becomes the higher of its top and the panel's top.
/// A tall panel whose centre is at or right of the area's centre ends the area at its left
/// edge; one left of the centre starts the area at its right edge. Never a negative size.
QRectF dockFreeRect(const QRectF &area, const QList<QRectF> &panelFrames);

} // namespace brivel
