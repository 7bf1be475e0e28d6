// SPDX-License-Identifier: MIT
#include "folders/FolderSilhouette.h"

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

double silhouetteSide(const QRectF &rect)
{
    const double side = std::min(rect.width(), rect.height());
    return std::isfinite(side) && side > 0 ? side : 0.0;
}

} // namespace

QRectF FolderSilhouette::frontPanel(const QRectF &rect) const
{
    const double s = silhouetteSide(rect);
    const double top = (showsTab ? 0.2 : 0.1) * s;
    return QRectF(rect.left() + 0.015 * s, rect.top() + top, 0.97 * s, 0.93 * s - top);
}

double FolderSilhouette::cornerRadius(const QRectF &rect)
{
    return 0.045 * silhouetteSide(rect);
}

QPainterPath FolderSilhouette::path(const QRectF &rect) const
{
    const double s = silhouetteSide(rect);
    QPainterPath outline;
    if (s <= 0)
        return outline;
    const QRectF panel = frontPanel(rect);
    const double radius = cornerRadius(rect);
    outline.addRoundedRect(panel, radius, radius);
    if (!showsTab)
        return outline;

    // The tab rises from the panel's upper-left corner, rounds over its top and slants back
    // down onto the panel a little past 40 % of its width.
    const double r = 0.04 * s;
    const double y0 = rect.top() + 0.1 * s;
    const double tabEnd = panel.left() + 0.4 * panel.width();
    QPainterPath tab;
    tab.moveTo(panel.left(), panel.top() + r);
    tab.lineTo(panel.left(), y0 + r);
    tab.quadTo(QPointF(panel.left(), y0), QPointF(panel.left() + r, y0));
    tab.lineTo(tabEnd - r, y0);
    tab.quadTo(QPointF(tabEnd, y0), QPointF(tabEnd, y0 + r));
    tab.lineTo(tabEnd + 0.06 * s, panel.top() + r);
    tab.closeSubpath();
    return outline.united(tab);
}

} // namespace brivel
