// SPDX-License-Identifier: MIT
#include "dock/window/DockBandFrame.h"

#include "dock/model/DockMetrics.h"

#include <cmath>

namespace brivel {

QRectF bandFrameOnScreen(const QRectF &screenFrame, const QRectF &visibleFrame,
                         DockOrientation orientation, double tileSize, double scale)
{
    // The core only: edges and freestanding room are drawn inside the band but never widen it.
    const double thickness = tileSize * DockMetrics::coreFactor;
    QRectF band;
    switch (orientation) {
    case DockOrientation::Bottom:
        band = QRectF(screenFrame.x(), screenFrame.y() + screenFrame.height() - thickness,
                      screenFrame.width(), thickness);
        break;
    case DockOrientation::Left:
        band = QRectF(screenFrame.x(), visibleFrame.y(), thickness, visibleFrame.height());
        break;
    case DockOrientation::Right:
        band = QRectF(screenFrame.x() + screenFrame.width() - thickness, visibleFrame.y(),
                      thickness, visibleFrame.height());
        break;
    }
    return pixelAlignedRect(band, scale);
}

QRectF pixelAlignedRect(const QRectF &rect, double scale)
{
    // A scale below 1 (or none at all) still aligns to whole points.
    const double s = scale > 1 ? scale : 1.0;
    const double left = std::floor(rect.x() * s) / s;
    const double top = std::floor(rect.y() * s) / s;
    const double right = std::ceil((rect.x() + rect.width()) * s) / s;
    const double bottom = std::ceil((rect.y() + rect.height()) * s) / s;
    return QRectF(left, top, right - left, bottom - top);
}

} // namespace brivel
