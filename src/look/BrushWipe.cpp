// SPDX-License-Identifier: MIT
#include "look/BrushWipe.h"

#include <QPainter>

#include <algorithm>

namespace brivel {

BrushWipe::BrushWipe(double progress, QObject *parent)
    : QGraphicsEffect(parent)
    , m_progress(std::clamp(progress, 0.0, 1.0))
{
}

void BrushWipe::setProgress(double progress)
{
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == m_progress)
        return;
    m_progress = progress;
    update();
}

void BrushWipe::draw(QPainter *painter)
{
    // Device coordinates as QGraphicsOpacityEffect uses them for widgets: the pixmap is then
    // drawn back one to one, and its own (logical) rect is exactly the widget's area. Even a
    // finished wipe goes this way: drawSource() misplaces a child widget rendered through
    // QWidget::render() by the child's own offset.
    QPoint offset;
    const Qt::CoordinateSystem system = sourceIsPixmap() ? Qt::LogicalCoordinates
                                                         : Qt::DeviceCoordinates;
    QPixmap pixmap = sourcePixmap(system, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    if (m_progress < 1) {
        QPainter mask(&pixmap);
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        const QRectF area(QPointF(0, 0), pixmap.deviceIndependentSize());
        mask.fillRect(area, maskFor(area, m_progress));
    }
    painter->save();
    if (system == Qt::DeviceCoordinates)
        painter->setWorldTransform(QTransform());
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace brivel
