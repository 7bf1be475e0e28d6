// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockMetrics.h"
#include "dock/model/DockOrientation.h"

#include <QRectF>

namespace brivel {

// The Dock window is larger than its shelf: above a bottom Dock it leaves room for magnified
// icons, labels and standing objects, beside a side Dock a margin for the hover labels. All
// rectangles are in Qt global coordinates (top-left origin, y down); T is `metrics.tileSize`,
// `magnifiedSize` E (0 when the Dock does not magnify). Pure; any thread.

/// The side Dock's margin for hover labels, in points.
inline constexpr double dockSideLabelMargin = 300;

/// The window standing at the screen edge: a bottom window spans the frame's width and ends at
/// its bottom, E + 0.75 T + core + one pad + room high; a side window is E + core + pad + room +
/// 300 wide and runs from the visible frame's top inset (never negative) to the frame's bottom.
QRectF dockWindowFrameOnScreen(DockOrientation orientation, const DockMetrics &metrics,
                               const QRectF &screenFrame, const QRectF &visibleFrame,
                               double magnifiedSize);

/// The window grown around a shelf rectangle (the band another Dock keeps free): a bottom window
/// rises room + 0.75 T + E above the shelf; a left one extends room + 300 + E to its right, a
/// right one as far to its left, its right edge on the shelf's.
QRectF dockWindowFrameAroundShelf(DockOrientation orientation, const DockMetrics &metrics,
                                  const QRectF &shelf, double magnifiedSize);

/// The band the shelf covers on screen: `bandThickness` deep from the Dock's edge of `panel`,
/// spanning `shelfInPanel` (the shelf frame in the panel's content, top-left origin) along it.
QRectF dockEdgeBandFrame(DockOrientation orientation, const DockMetrics &metrics,
                         const QRectF &panel, const QRectF &shelfInPanel);

} // namespace brivel
