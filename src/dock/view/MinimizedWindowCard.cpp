// SPDX-License-Identifier: MIT
#include "dock/view/MinimizedWindowCard.h"

#include "dock/shelf/FixedRoundedRectangle.h"
#include "dock/shelf/ShelfCanvas.h"
#include "dock/view/ShadowedDrawing.h"

#include <QBrush>
#include <QPainter>

#include <cmath>

namespace brivel {

namespace {

constexpr double kCardBorderWidth = 1.5;

// A picture stretched over `target`, resampled once to the device pixels it covers (cached on
// the image) and laid in as a brush, so that a rounded outline cuts it with smooth edges where a
// clip path would leave jagged ones.
void fillCardWithPicture(QPainter &painter, const QPainterPath &shape, const QRectF &target,
                         const PaintedImage &picture)
{
    if (picture.isNull() || target.isEmpty())
        return;
    const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const QSize pixels(std::max(1, int(std::lround(target.width() * scale))),
                       std::max(1, int(std::lround(target.height() * scale))));
    const QImage copy = picture.scaledCopy(pixels);
    if (copy.isNull())
        return;
    QBrush brush(copy);
    brush.setTransform(QTransform::fromTranslate(target.x(), target.y())
                           .scale(target.width() / copy.width(), target.height() / copy.height()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPath(shape);
    painter.restore();
}

QPainterPath cardIconPath(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

} // namespace

MinimizedWindowCard::Layout MinimizedWindowCard::layout(const QRectF &rect) const
{
    const double s = size;
    Layout layout;
    layout.plate = QRectF(0, 0, s, s);
    layout.plate.moveCenter(rect.center());
    layout.radius = 0.14 * s;
    const double inset = 0.07 * s;
    layout.thumbnail = layout.plate.adjusted(inset, inset, -inset, -inset);
    layout.thumbnailRadius = 0.5 * layout.radius;
    layout.centredIcon = QRectF(0, 0, 0.72 * s, 0.72 * s);
    layout.centredIcon.moveCenter(layout.plate.center());
    const double corner = 0.42 * s;
    layout.cornerIcon = QRectF(layout.plate.right() - corner + inset,
                               layout.plate.bottom() - corner + inset, corner, corner);
    return layout;
}

void MinimizedWindowCard::paint(QPainter &painter, const QRectF &rect) const
{
    if (!std::isfinite(size) || size <= 0 || !std::isfinite(rect.center().x())
        || !std::isfinite(rect.center().y()))
        return;
    const Layout at = layout(rect);
    {
        PainterShelfCanvas canvas(painter);
        canvas.fillPath(FixedRoundedRectangle{at.radius}.path(at.plate),
                        style.frameColor.withAlpha(0.85));
    }
    if (thumbnail && !thumbnail->isNull())
        fillCardWithPicture(painter, FixedRoundedRectangle{at.thumbnailRadius}.path(at.thumbnail),
                            at.thumbnail, *thumbnail);
    else
        fillCardWithPicture(painter, cardIconPath(at.centredIcon), at.centredIcon, badge);
    {
        PainterShelfCanvas canvas(painter);
        const double inset = kCardBorderWidth / 2;
        canvas.strokePath(FixedRoundedRectangle{std::max(0.0, at.radius - inset)}.path(
                              at.plate.adjusted(inset, inset, -inset, -inset)),
                          style.trimColor, kCardBorderWidth);
    }
    if (thumbnail && !thumbnail->isNull() && !badge.isNull()) {
        paintShadowed(painter, at.cornerIcon, ShelfShadow{style.shadowColor, 2, QPointF(0, 0)},
                      [&](QPainter &offscreen) {
                          fillCardWithPicture(offscreen, cardIconPath(at.cornerIcon), at.cornerIcon,
                                              badge);
                      });
    }
}

} // namespace brivel
