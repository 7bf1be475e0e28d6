// SPDX-License-Identifier: MIT
#include "dock/window/DockWindowGeometry.h"

#include <algorithm>

namespace brivel {

namespace {

// Room above a bottom shelf for the magnified icon's lift and the hover label.
double dockLiftRoom(const DockMetrics &metrics)
{
    return 0.75 * metrics.tileSize;
}

} // namespace

QRectF dockWindowFrameOnScreen(DockOrientation orientation, const DockMetrics &metrics,
                               const QRectF &screenFrame, const QRectF &visibleFrame,
                               double magnifiedSize)
{
    // One pad only: the window starts at the screen edge, so the outer pad of the band is the
    // screen's own margin.
    const double shelf = metrics.coreThickness() + metrics.edgePad();
    const double room = metrics.freestandingRoom();
    // The menu bar's height when the visible frame is the one below it; a visible frame reaching
    // above the frame must not give a negative inset.
    const double top = std::max(0.0, visibleFrame.top() - screenFrame.top());
    switch (orientation) {
    case DockOrientation::Bottom: {
        const double height = magnifiedSize + dockLiftRoom(metrics) + shelf + room;
        return QRectF(screenFrame.left(), screenFrame.bottom() - height, screenFrame.width(),
                      height);
    }
    case DockOrientation::Left:
    case DockOrientation::Right: {
        const double width = magnifiedSize + shelf + room + dockSideLabelMargin;
        const double x = orientation == DockOrientation::Left ? screenFrame.left()
                                                              : screenFrame.right() - width;
        return QRectF(x, screenFrame.top() + top, width, screenFrame.height() - top);
    }
    }
    return {};
}

QRectF dockWindowFrameAroundShelf(DockOrientation orientation, const DockMetrics &metrics,
                                  const QRectF &shelf, double magnifiedSize)
{
    const double room = metrics.freestandingRoom();
    switch (orientation) {
    case DockOrientation::Bottom: {
        const double rise = room + dockLiftRoom(metrics) + magnifiedSize;
        return QRectF(shelf.left(), shelf.top() - rise, shelf.width(), shelf.height() + rise);
    }
    case DockOrientation::Left:
        return QRectF(shelf.left(), shelf.top(),
                      shelf.width() + room + dockSideLabelMargin + magnifiedSize, shelf.height());
    case DockOrientation::Right: {
        const double extra = room + dockSideLabelMargin + magnifiedSize;
        return QRectF(shelf.left() - extra, shelf.top(), shelf.width() + extra, shelf.height());
    }
    }
    return {};
}

QRectF dockEdgeBandFrame(DockOrientation orientation, const DockMetrics &metrics,
                         const QRectF &panel, const QRectF &shelfInPanel)
{
    const double thickness = metrics.bandThickness();
    switch (orientation) {
    case DockOrientation::Bottom:
        // Only the shelf's run along the edge counts: the band sits on the panel's bottom edge.
        return QRectF(panel.left() + shelfInPanel.left(), panel.bottom() - thickness,
                      shelfInPanel.width(), thickness);
    case DockOrientation::Left:
        return QRectF(panel.left(), panel.top() + shelfInPanel.top(), thickness,
                      shelfInPanel.height());
    case DockOrientation::Right:
        return QRectF(panel.right() - thickness, panel.top() + shelfInPanel.top(), thickness,
                      shelfInPanel.height());
    }
    return {};
}

} // namespace brivel
