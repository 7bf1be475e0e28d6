// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShelfRaster.h"

#include "foundation/DrawnShape.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace brivel {

namespace {

QPoint shelfWholePixel(const QRectF &rect, double ratio)
{
    return QPoint(int(std::floor(rect.left() * ratio)), int(std::floor(rect.top() * ratio)));
}

int shelfRoom(double ratio)
{
    return int(std::ceil(DockShelfRaster::margin * ratio));
}

// Whether the picture of `view` in `rect` at `ratio` serves `shownView` in `shownRect` at
// `shownRatio`: the same shelf, moved by whole device pixels at most.
bool servesShelf(const DockShelfView &view, const QRectF &rect, double ratio,
                 const DockShelfView &shownView, const QRectF &shownRect, double shownRatio)
{
    return ratio == shownRatio && rect.size() == shownRect.size()
           && (DockShelfRaster::phaseOf(rect, ratio) - DockShelfRaster::phaseOf(shownRect, ratio))
                      .manhattanLength()
                  < 1e-6
           && view == shownView;
}

} // namespace

QPointF DockShelfRaster::phaseOf(const QRectF &rect, double ratio)
{
    return rect.topLeft() * ratio - QPointF(shelfWholePixel(rect, ratio));
}

DockShelfRaster DockShelfRaster::drawn(const DockShelfView &view, const QRectF &rect, double ratio)
{
    DockShelfRaster raster;
    raster.view = view;
    raster.size = rect.size();
    raster.ratio = ratio;
    raster.phase = phaseOf(rect, ratio);
    const int room = shelfRoom(ratio);
    const QSize pixels(int(std::ceil(raster.phase.x() + rect.width() * ratio)) + 2 * room,
                       int(std::ceil(raster.phase.y() + rect.height() * ratio)) + 2 * room);
    raster.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    if (raster.image.isNull())
        return raster;
    raster.image.setDevicePixelRatio(ratio);
    raster.image.fill(Qt::transparent);
    QPainter painter(&raster.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-QPointF(shelfWholePixel(rect, ratio) - QPoint(room, room)) / ratio);
    view.paint(painter, rect);
    painter.end();
    raster.imageShape = DrawnShape::ofImage(raster.image, QPoint());
    raster.place(rect);
    return raster;
}

bool DockShelfRaster::fits(const DockShelfView &shownView, const QRectF &shownRect,
                           double shownRatio) const
{
    return !image.isNull()
           && servesShelf(view, QRectF(rect.topLeft(), size), ratio, shownView, shownRect,
                          shownRatio);
}

void DockShelfRaster::place(const QRectF &shownRect)
{
    if (shownRect == rect && !target.isNull())
        return;
    rect = shownRect;
    const int room = shelfRoom(ratio);
    target = QRectF(QPointF(shelfWholePixel(rect, ratio) - QPoint(room, room)) / ratio,
                    image.deviceIndependentSize());
    shape = imageShape.translated(target.topLeft().toPoint());
}

void DockShelfRasterCache::prepare(const DockShelfView &view, const QRectF &rect, double ratio)
{
    if (m_current.fits(view, rect, ratio))
        return;
    if (m_pending
        && servesShelf(m_pending->view, m_pending->rect, m_pending->ratio, view, rect, ratio))
        return;
    m_pending = Pending{view, rect, ratio, QtConcurrent::run([view, rect, ratio] {
                            return DockShelfRaster::drawn(view, rect, ratio);
                        })};
}

const DockShelfRaster &DockShelfRasterCache::raster(const DockShelfView &view, const QRectF &rect,
                                                    double ratio)
{
    if (!m_current.fits(view, rect, ratio) && m_pending
        && servesShelf(m_pending->view, m_pending->rect, m_pending->ratio, view, rect, ratio)) {
        m_current = m_pending->future.result();
        m_pending.reset();
    }
    if (m_current.fits(view, rect, ratio))
        m_current.place(rect);
    else
        m_current = DockShelfRaster::drawn(view, rect, ratio);
    return m_current;
}

} // namespace brivel
