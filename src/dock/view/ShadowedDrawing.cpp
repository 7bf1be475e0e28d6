// SPDX-License-Identifier: MIT
#include "dock/view/ShadowedDrawing.h"

#include "art/pixels/GaussianBlur.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace brivel {

namespace {

// Workaround(Qt 6.4): taller draws than this go to the thread pool (qdrawhelper's parallel
// span handling); a strip of this many device rows never does.
constexpr int kStripRows = 16;

void drawInStrips(QPainter &painter, const QRectF &target,
                  const std::function<void(QPainter &)> &draw)
{
    const QTransform device = painter.deviceTransform();
    bool invertible = false;
    const QTransform back = device.inverted(&invertible);
    const QRect pixels = device.mapRect(target).toAlignedRect();
    // Turned or sheared, a strip's edges would no longer fall between device pixels.
    if (device.type() > QTransform::TxScale || !invertible || pixels.height() <= kStripRows) {
        draw(painter);
        return;
    }
    // The strips meet on whole device rows, so their edges are not antialiased and the result
    // is the single draw's, pixel for pixel.
    for (int y = pixels.top(); y <= pixels.bottom(); y += kStripRows) {
        painter.save();
        painter.setClipRect(back.mapRect(QRectF(pixels.left(), y, pixels.width(), kStripRows)),
                            Qt::IntersectClip);
        draw(painter);
        painter.restore();
    }
}

} // namespace

void drawImageInStrips(QPainter &painter, const QRectF &target, const QImage &image)
{
    drawInStrips(painter, target, [&](QPainter &p) { p.drawImage(target, image); });
}

void drawImageInStrips(QPainter &painter, const QPointF &at, const QImage &image)
{
    const QRectF target(at, image.deviceIndependentSize());
    drawInStrips(painter, target, [&](QPainter &p) { p.drawImage(at, image); });
}

// The drawing goes into a picture only as large as its bounds plus the blur's reach, never the
// whole device: a Dock paints dozens of small glows and shadows into one large surface a frame,
// and blurring that surface once per tile would cost far more than the tiles themselves.
void paintShadowed(QPainter &painter, const QRectF &bounds, const ShelfShadow &shadow,
                   const std::function<void(QPainter &)> &draw, double opacity)
{
    const QPaintDevice *device = painter.device();
    if (!device || !bounds.isValid())
        return;
    const QTransform toDevice = painter.deviceTransform();
    const double ratio = device->devicePixelRatioF();
    // Blur radii are lengths in the drawing's own coordinates, so they grow with its scale.
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    const double sigma = std::isfinite(shadow.radius) && shadow.radius > 0
                             ? shadow.radius / 2 * scale
                             : 0;
    // The kernel reaches about three sigma each side.
    const int reach = int(std::ceil(3 * sigma)) + 1;
    const QRect deviceArea(QPoint(0, 0), QSize(int(std::ceil(device->width() * ratio)),
                                               int(std::ceil(device->height() * ratio))));
    const QRect area = toDevice.mapRect(bounds)
                           .toAlignedRect()
                           .adjusted(-reach, -reach, reach, reach)
                           .intersected(deviceArea.adjusted(-reach, -reach, reach, reach));
    if (area.isEmpty())
        return;

    QImage drawing(area.size(), QImage::Format_ARGB32_Premultiplied);
    drawing.fill(Qt::transparent);
    {
        QPainter offscreen(&drawing);
        offscreen.setRenderHints(painter.renderHints());
        offscreen.setTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y()));
        draw(offscreen);
    }

    // Shadow and drawing are put together first, so a group opacity below 1 does not let the
    // shadow show through the drawing.
    QImage group(area.size(), QImage::Format_ARGB32_Premultiplied);
    group.fill(Qt::transparent);
    {
        QPainter composer(&group);
        if (shadow.color.alpha() > 0) {
            QImage tinted(area.size(), QImage::Format_ARGB32_Premultiplied);
            tinted.fill(shadow.color.toQColor());
            {
                QPainter mask(&tinted);
                mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                mask.drawImage(0, 0, drawing);
            }
            QImage blurred = sigma > 0 ? GaussianBlur::blurred(tinted, sigma) : tinted;
            if (blurred.isNull())
                blurred = tinted;
            composer.drawImage(shadow.offset * ratio, blurred);
        }
        composer.drawImage(0, 0, drawing);
    }

    group.setDevicePixelRatio(ratio);
    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * ThemeColor::clamp01(opacity));
    drawImageInStrips(painter, QPointF(area.topLeft()) / ratio, group);
    painter.restore();
}

} // namespace brivel
