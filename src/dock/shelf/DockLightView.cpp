// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightView.h"

#include <QPainter>

#include <cmath>

namespace brivel {

namespace {

void drawLightPicture(QPainter &painter, const QRectF &rect, const PaintedImage &picture)
{
    if (picture.isNull())
        return;
    const QImage bitmap = picture.image();
    painter.drawImage(rect, bitmap, QRectF(QPointF(0, 0), QSizeF(bitmap.size())));
}

} // namespace

void DockLightView::paint(QPainter &painter, const QRectF &rect) const
{
    if (!look.isOn || !std::isfinite(rect.width()) || !std::isfinite(rect.height())
        || rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawLightPicture(painter, rect, look.lit);
    if (look.bloom)
        drawLightPicture(painter, rect, *look.bloom);
    painter.restore();
}

} // namespace brivel
