// SPDX-License-Identifier: MIT
#include "dock/shelf/FixedRoundedRectangle.h"

namespace brivel {

QPainterPath FixedRoundedRectangle::path(const QRectF &rect) const
{
    QPainterPath outline;
    // Qt holds an absolute radius to half of each side, and adds a plain rectangle for 0.
    outline.addRoundedRect(rect, radius, radius);
    return outline;
}

} // namespace brivel
