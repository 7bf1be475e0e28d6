// SPDX-License-Identifier: MIT
#include "symbols/BrushWipe.h"

#include <QPainter>

#include <algorithm>

namespace brivel {

namespace {

// The brush's soft edge, in gradient units: the lead runs ahead of the fully shown part by this
// much, and the lead is stretched by the same amount so that it still reaches 1 at progress 1.
constexpr double kBrushEdge = 0.35;

} // namespace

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

double BrushWipe::trailAt(double progress)
{
    return std::clamp((1 + kBrushEdge) * progress - kBrushEdge, 0.0, 1.0);
}

double BrushWipe::headAt(double progress)
{
    const double lead = (1 + kBrushEdge) * progress;
    return std::clamp(std::max(lead, trailAt(progress)), 0.0, 1.0);
}

QLinearGradient BrushWipe::maskFor(const QRectF &content, double progress)
{
    // Two sizes beyond the content on every side: the content covers locations 0.4…0.6 of the
    // diagonal, so the brush enters it softly instead of starting on its corner.
    const QRectF span = content.adjusted(-2 * content.width(), -2 * content.height(),
                                         2 * content.width(), 2 * content.height());
    QLinearGradient gradient(span.bottomLeft(), span.topRight());
    gradient.setSpread(QGradient::PadSpread);
    gradient.setColorAt(trailAt(progress), Qt::white);
    gradient.setColorAt(headAt(progress), Qt::transparent);
    return gradient;
}

void BrushWipe::draw(QPainter *painter)
{
    // Device coordinates as QGraphicsOpacityEffect uses them for widgets: the pixmap is then
    // drawn back one to one, and its own (logical) rect is exactly the widget's area. Even a
    // finished wipe goes this way: drawSource() misplaces a child widget rendered through
    // QWidget::render() by the child's own offset.
    QPoint offset;
    const Qt::CoordinateSystem system =
        sourceIsPixmap() ? Qt::LogicalCoordinates : Qt::DeviceCoordinates;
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
