// SPDX-License-Identifier: MIT
#include "dock/view/MinimizedFanChip.h"

#include "look/DesktopStyle.h"
#include "dock/view/MinimizedFanCard.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brivel {

QString MinimizedFanChip::text() const
{
    return QStringLiteral("+") + QString::number(count);
}

QString MinimizedFanChip::toolTip() const
{
    return QCoreApplication::translate("MinimizedFanChip", "%1 more minimized").arg(count);
}

void MinimizedFanChip::paint(QPainter &painter, const QPointF &center,
                             const DesktopStyle &style) const
{
    if (!(side > 0) || !std::isfinite(side))
        return;
    QRectF rect(0, 0, side, side);
    rect.moveCenter(center);
    paintMinimizedFanFolder(painter, rect, style, QImage());
    painter.save();
    painter.setFont(minimizedFanFont(std::max(0.3 * side, 11.0)));
    painter.setPen(style.labelColor.toQColor());
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text());
    painter.restore();
}

} // namespace brivel
