// SPDX-License-Identifier: MIT
#include "library/window/LibraryReplacePlacement.h"

#include <algorithm>

namespace brivel::LibraryReplacePlacement {

namespace {

constexpr double kReplacePanelGap = 10;

} // namespace

QPointF panelOrigin(QSizeF size, const QRectF &anchor, const QRectF &visible)
{
    const double width = size.width();
    const double height = size.height();
    double x = anchor.center().x() - width / 2;
    double y = anchor.top() - kReplacePanelGap - height;
    if (y < visible.top())
        y = anchor.bottom() + kReplacePanelGap;
    // The order of each pair of clamps decides which edge wins when the panel does not fit.
    x = std::max(x, visible.left());
    x = std::min(x, visible.right() - width);
    y = std::min(y, visible.bottom() - height);
    y = std::max(y, visible.top());
    return QPointF(x, y);
}

} // namespace brivel::LibraryReplacePlacement
