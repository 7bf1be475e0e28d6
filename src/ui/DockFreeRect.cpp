// SPDX-License-Identifier: MIT
#include "ui/DockFreeRect.h"

#include <algorithm>

namespace brivel {

QRectF dockFreeRect(const QRectF &area, const QList<QRectF> &panelFrames)
{
    QRectF free = area;
    for (const QRectF &panel : panelFrames) {
        if (!panel.intersects(free))
            continue;
        if (panel.height() <= panel.width()) {
            // A wide panel always cuts from below, wherever it stands vertically.
            free.setBottom(std::max(free.top(), panel.top()));
        } else if (panel.center().x() >= free.center().x()) {
            // The centres decide the side, not the screen edge the panel was meant for.
            free.setWidth(std::max(0.0, panel.left() - free.left()));
        } else {
            free.setLeft(std::min(free.right(), panel.right()));
        }
    }
    return free;
}

} // namespace brivel
