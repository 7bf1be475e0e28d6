// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShelfShape.h"

namespace brivel {

QPainterPath FixedRoundedRectangle::path(const QRectF &rect) const
{
    QPainterPath outline;
    if (radius > 0)
        outline.addRoundedRect(rect, radius, radius); // Qt holds the radius to half of each side
    else
        outline.addRect(rect);
    return outline;
}

QPainterPath shelfShapePath(const DockShelfShape &shape, const QRectF &rect)
{
    return std::visit([&rect](const auto &outline) { return outline.path(rect); }, shape);
}

} // namespace brivel
