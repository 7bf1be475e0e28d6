// SPDX-License-Identifier: MIT
#include "dock/view/DockFrameView.h"

#include "dock/shelf/FixedRoundedRectangle.h"
#include "dock/shelf/ShelfCanvas.h"
#include "dock/shelf/SteppedRectangle.h"
#include "dock/view/ShadowedDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

const ThemeColor kFrameWhite(1, 1, 1, 1);
const ThemeColor kFrameBlack(0, 0, 0, 1);

bool frameDrawable(double size, const QRectF &rect)
{
    return std::isfinite(size) && size > 0 && std::isfinite(rect.x()) && std::isfinite(rect.y())
           && std::isfinite(rect.width()) && std::isfinite(rect.height()) && rect.width() > 0
           && rect.height() > 0;
}

// A border lies inside its shape: the outline inset by half the line, its radius shrunk as much.
void strokeFrameBorder(ShelfCanvas &canvas, const QRectF &rect, double radius, double width,
                       const ShelfPaint &paint)
{
    const double inset = width / 2;
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    if (inner.width() < 0 || inner.height() < 0)
        return;
    canvas.strokePath(FixedRoundedRectangle{std::max(0.0, radius - inset)}.path(inner), paint,
                      width);
}

void paintFramePlate(ShelfCanvas &canvas, const QRectF &rect, double radius, const ShelfPaint &fill)
{
    canvas.fillPath(FixedRoundedRectangle{radius}.path(rect), fill);
}

QRectF frameInscribedSquare(const QRectF &rect)
{
    const double side = std::min(rect.width(), rect.height());
    QRectF square(0, 0, side, side);
    square.moveCenter(rect.center());
    return square;
}

void paintGildedFrame(ShelfCanvas &canvas, const QRectF &rect, double s, const DockStyle &style)
{
    const double radius = 0.18 * s;
    paintFramePlate(canvas, rect, radius, style.frameColor);
    const ThemeColor gold = style.trimColor.withAlpha(1);
    const ShelfGradient shine = ShelfGradient::evenlySpaced(
        rect.topLeft(), rect.bottomRight(),
        {gold.mixed(kFrameWhite, 0.45), gold, gold.mixed(kFrameBlack, 0.35), gold});
    strokeFrameBorder(canvas, rect, radius, 0.05 * s, shine);
    const double inset = 0.07 * s;
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    if (inner.width() >= 0 && inner.height() >= 0)
        canvas.strokePath(FixedRoundedRectangle{std::max(0.0, radius - inset)}.path(inner),
                          gold.withAlpha(0.6), 1);
}

void paintPixelFrame(ShelfCanvas &canvas, const QRectF &rect, double s, const DockStyle &style)
{
    const double p = dockFramePixelStep(s);
    const ThemeColor plate = style.frameColor.withAlpha(1);
    const QPainterPath outline = SteppedRectangle{p}.path(rect);
    canvas.fillPath(outline, plate);
    // A light edge along the top and the left, 2p in from the plate's edge and stopping 2p short
    // of the far ends, the way pixel art lights a raised button.
    const ThemeColor light = plate.mixed(kFrameWhite, 0.3);
    const QRectF padded = rect.adjusted(2 * p, 2 * p, -2 * p, -2 * p);
    const double barLength = padded.width() - 2 * p;
    const double columnLength = padded.height() - 2 * p;
    if (barLength > 0)
        canvas.fillRect(QRectF(padded.left(), padded.top(), barLength, p), light);
    if (columnLength > 0)
        canvas.fillRect(QRectF(padded.left(), padded.top(), p, columnLength), light);
    canvas.strokePath(outline, plate.mixed(kFrameBlack, 0.4), p);
}

void paintCarvedFrame(ShelfCanvas &canvas, const QRectF &rect, double s, const DockStyle &style)
{
    const double radius = 0.2 * s;
    const ThemeColor shelf = style.shelfColor.withAlpha(1);
    paintFramePlate(canvas, rect, radius, shelf.mixed(kFrameBlack, 0.3));
    strokeFrameBorder(
        canvas, rect, radius, 0.03 * s,
        ShelfGradient::vertical(rect.top(), rect.bottom(),
                                {ThemeColor(0, 0, 0, 0.6), shelf.mixed(kFrameWhite, 0.25)}));
}

void paintNeonBody(ShelfCanvas &canvas, const QRectF &rect, double s, const DockStyle &style)
{
    const double radius = 0.22 * s;
    paintFramePlate(canvas, rect, radius, style.frameColor.withAlpha(0.12));
    strokeFrameBorder(canvas, rect, radius, 2, style.frameColor.withAlpha(1));
}

void paintFrameBody(ShelfCanvas &canvas, const QRectF &rect, double s, DockIconFrame frame,
                    const DockStyle &style)
{
    switch (frame) {
    case DockIconFrame::None:
        return;
    case DockIconFrame::Plate:
    case DockIconFrame::Freestanding:
        paintFramePlate(canvas, rect, 0.24 * s, style.frameColor);
        strokeFrameBorder(canvas, rect, 0.24 * s, 1, style.trimColor.withAlpha(0.3));
        return;
    case DockIconFrame::Circle: {
        const QRectF circle = frameInscribedSquare(rect);
        canvas.fillEllipse(circle, style.frameColor);
        canvas.strokeEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5), style.trimColor.withAlpha(0.3),
                             1);
        return;
    }
    case DockIconFrame::Gilded:
        paintGildedFrame(canvas, rect, s, style);
        return;
    case DockIconFrame::Pixel:
        paintPixelFrame(canvas, rect, s, style);
        return;
    case DockIconFrame::Neon:
        paintNeonBody(canvas, rect, s, style);
        return;
    case DockIconFrame::Carved:
        paintCarvedFrame(canvas, rect, s, style);
        return;
    }
}

ShelfShadow neonGlow(double s, const DockStyle &style)
{
    return ShelfShadow{style.frameColor.withAlpha(1), 0.1 * s, QPointF(0, 0)};
}

} // namespace

double dockFramePixelStep(double size)
{
    // std::round rounds halves away from zero; the comparison also turns a NaN into 2.
    const double step = std::round(size / 11);
    return step >= 2 ? step : 2;
}

void DockFrameView::paint(ShelfCanvas &canvas, const QRectF &rect) const
{
    if (!frameDrawable(size, rect))
        return;
    if (frame == DockIconFrame::Neon) {
        canvas.beginLayer(ShelfLayer{1.0, {neonGlow(size, style)}});
        paintNeonBody(canvas, rect, size, style);
        canvas.endLayer();
        return;
    }
    paintFrameBody(canvas, rect, size, frame, style);
}

void DockFrameView::paint(QPainter &painter, const QRectF &rect) const
{
    if (!frameDrawable(size, rect) || frame == DockIconFrame::None)
        return;
    if (frame == DockIconFrame::Neon) {
        paintShadowed(painter, rect, neonGlow(size, style), [&](QPainter &offscreen) {
            PainterShelfCanvas canvas(offscreen);
            paintNeonBody(canvas, rect, size, style);
        });
        return;
    }
    PainterShelfCanvas canvas(painter);
    paintFrameBody(canvas, rect, size, frame, style);
}

} // namespace brivel
