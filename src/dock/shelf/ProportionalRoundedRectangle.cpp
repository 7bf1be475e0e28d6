// SPDX-License-Identifier: MIT
#include "dock/shelf/ProportionalRoundedRectangle.h"

#include <algorithm>

namespace brivel {

double ProportionalRoundedRectangle::radius(const QRectF &rect) const
{
    return ratio * std::min(rect.width(), rect.height());
}

QPainterPath ProportionalRoundedRectangle::path(const QRectF &rect) const
{
    QPainterPath outline;
    // Qt clamps an absolute radius to half of each side itself.
    const double r = radius(rect);
    outline.addRoundedRect(rect, r, r);
    return outline;
}

} // namespace brivel
