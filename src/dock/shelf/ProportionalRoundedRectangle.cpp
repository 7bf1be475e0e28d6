// SPDX-License-Identifier: MIT
#include "dock/shelf/ProportionalRoundedRectangle.h"

#include "dock/shelf/FixedRoundedRectangle.h"

#include <algorithm>

namespace brivel {

double ProportionalRoundedRectangle::radius(const QRectF &rect) const
{
    return ratio * std::min(rect.width(), rect.height());
}

QPainterPath ProportionalRoundedRectangle::path(const QRectF &rect) const
{
    return FixedRoundedRectangle{radius(rect)}.path(rect);
}

} // namespace brivel
