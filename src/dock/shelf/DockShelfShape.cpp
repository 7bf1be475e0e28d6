// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShelfShape.h"

namespace brivel {

QPainterPath shelfShapePath(const DockShelfShape &shape, const QRectF &rect)
{
    return std::visit([&rect](const auto &outline) { return outline.path(rect); }, shape);
}

} // namespace brivel
