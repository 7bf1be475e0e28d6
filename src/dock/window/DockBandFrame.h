// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockOrientation.h"

#include <QRectF>

namespace brivel {

/// The rectangle of the full-length Dock band on a screen (Qt global coordinates): thickness
/// tileSize × `DockMetrics::coreFactor`, flush against the Dock's edge; a bottom band spans the
/// screen frame's width at its bottom, a side band the visible frame's height at the frame's left
/// or right edge. Rounded outward to whole device pixels (`scale`, at least 1).
QRectF bandFrameOnScreen(const QRectF &screenFrame, const QRectF &visibleFrame,
                         DockOrientation orientation, double tileSize, double scale);

/// `rect` with its left and top rounded down and its right and bottom rounded up to multiples of
/// 1 / scale (scale at least 1).
QRectF pixelAlignedRect(const QRectF &rect, double scale);

} // namespace brivel
