// SPDX-License-Identifier: MIT
#include "foundation/ClampedWindowFrame.h"

#include <algorithm>

namespace brivel {

QRectF clampedWindowFrame(const QRectF &frame, const QRectF &area)
{
    const double width = std::min(frame.width(), area.width());
    const double height = std::min(frame.height(), area.height());
    const double x = std::min(std::max(frame.left(), area.left()), area.right() - width);
    const double y = std::min(std::max(frame.top(), area.top()), area.bottom() - height);
    return QRectF(x, y, width, height);
}

} // namespace brivel
