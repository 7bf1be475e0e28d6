// SPDX-License-Identifier: MIT
#include "symbols/AppIconPaintingFrame.h"

namespace brivel {

void AppIconPaintingFrame::paint(QPainter &painter, const QRectF &rect) const
{
    if (content)
        content(painter, rect);
}

} // namespace brivel
