// SPDX-License-Identifier: MIT
#include "dock/shelf/SteppedRectangle.h"

#include <QPolygonF>

namespace brivel {

QPainterPath SteppedRectangle::path(const QRectF &rect) const
{
    const double s = step;
    const double minX = rect.left();
    const double minY = rect.top();
    const double maxX = rect.right();
    const double maxY = rect.bottom();
    QPainterPath outline;
    outline.addPolygon(QPolygonF{{minX + s, minY},
                                 {maxX - s, minY},
                                 {maxX - s, minY + s},
                                 {maxX, minY + s},
                                 {maxX, maxY - s},
                                 {maxX - s, maxY - s},
                                 {maxX - s, maxY},
                                 {minX + s, maxY},
                                 {minX + s, maxY - s},
                                 {minX, maxY - s},
                                 {minX, minY + s},
                                 {minX + s, minY + s}});
    outline.closeSubpath();
    return outline;
}

} // namespace brivel
