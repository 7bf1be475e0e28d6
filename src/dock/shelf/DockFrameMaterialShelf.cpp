// SPDX-License-Identifier: MIT
#include "dock/shelf/DockFrameMaterialShelf.h"

#include "dock/shelf/DockShelfLayers.h"
#include "dock/shelf/DockShelfShape.h"
#include "dock/shelf/ShelfCanvas.h"

#include <QMutex>
#include <QPainter>

#include <algorithm>

namespace brivel {

namespace {

// The swatch beside its mirror images, two by two: tiled, every copy meets a mirror of itself,
// so the shelf shows no seam where one painted swatch ends and the next begins. The last tile
// made is kept, one for all threads: the shelf is drawn again far more often than its world
// changes, and a tile kept per thread stayed with every worker of the pool that had drawn one, a
// past world's after each wish.
QImage seamlessSwatchTile(const QImage &swatch)
{
    static QMutex keeping;
    static qint64 madeFrom = 0;
    static QImage made;
    {
        const QMutexLocker locked(&keeping);
        if (swatch.cacheKey() == madeFrom && !made.isNull())
            return made;
    }
    const int w = swatch.width();
    const int h = swatch.height();
    QImage tile(2 * w, 2 * h, QImage::Format_RGBA8888_Premultiplied);
    tile.fill(Qt::transparent);
    {
        QPainter painter(&tile);
        QImage plain = swatch.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        plain.setDevicePixelRatio(1);
        painter.drawImage(0, 0, plain);
        painter.drawImage(w, 0, plain.mirrored(true, false));
        painter.drawImage(0, h, plain.mirrored(false, true));
        painter.drawImage(w, h, plain.mirrored(true, true));
    }
    tile.setDevicePixelRatio(swatch.devicePixelRatio());
    const QMutexLocker locked(&keeping);
    madeFrom = swatch.cacheKey();
    made = tile;
    return tile;
}

} // namespace

double DockFrameMaterialShelf::swatchScale(double thickness, double swatchHeight)
{
    return 1.2 * thickness / std::max(1.0, swatchHeight);
}

DockShelfSurface DockFrameMaterialShelf::surface() const
{
    return shelfSurfaceForMaterial(frame.name);
}

DockShelfEdges DockFrameMaterialShelf::edges() const
{
    const SceneFolderTokens &tokens = frame.tokens;
    return {surface(), style.shelfEdge, tokens.frameLight, tokens.frame, tokens.frameDark};
}

QPainterPath DockFrameMaterialShelf::outline(const QRectF &rect) const
{
    const double radius = squareCorners ? 0.0 : 0.12 * DockShelfLayers::crossSize(rect, isVertical);
    return FixedRoundedRectangle{radius}.path(rect);
}

void DockFrameMaterialShelf::paint(ShelfCanvas &canvas, const QRectF &rect) const
{
    if (!DockShelfLayers::drawable(rect))
        return;
    const SceneFolderTokens &tokens = frame.tokens;
    const double t = DockShelfLayers::crossSize(rect, isVertical);
    const QPainterPath r = outline(rect);

    canvas.beginLayer({1.0, {ShelfShadow{style.shadowColor.withAlpha(0.45), 14, QPointF(0, 6)}}});
    const ShelfGradient frameGradient = ShelfGradient::vertical(
        rect.top(), rect.bottom(), {tokens.frameLight, tokens.frame, tokens.frameDark});
    if (const QImage swatch = frame.paintings ? frame.paintings->swatch : QImage();
        !swatch.isNull()) {
        // The painted material, tiled so that one swatch stands 1.2 × the shelf's thickness
        // high, under a light veil of the frame colours. A painted swatch does not wrap at its
        // edges: tiled as it is, it would draw a seam at every repeat.
        const double swatchHeight = swatch.height() / std::max(swatch.devicePixelRatio(), 1.0);
        const double scale = swatchScale(t, swatchHeight);
        QTransform placement;
        placement.translate(rect.left(), rect.top());
        placement.scale(scale, scale);
        canvas.fillPath(r, ShelfPattern{seamlessSwatchTile(swatch), placement});
        canvas.save();
        canvas.setOpacity(0.25);
        canvas.fillPath(r, frameGradient);
        canvas.restore();
    } else {
        canvas.fillPath(r, frameGradient);
    }
    if (surface() == DockShelfSurface::Glass) {
        const ThemeColor white(1, 1, 1, 1);
        canvas.fillPath(
            r, DockShelfLayers::sheen(rect, white.withAlpha(0.3), ThemeColor(0, 0, 0, 0.25)));
        DockShelfLayers::fillFrontBand(canvas, r, rect, t, tokens.highlight.withAlpha(0.18));
        const double radius = squareCorners ? 0.0 : 0.12 * t;
        DockShelfLayers::strokeInnerBorder(canvas, rect, radius, std::max(1.0, 0.014 * t),
                                           tokens.highlight.withAlpha(0.6));
    } else {
        canvas.fillPath(r, DockShelfLayers::sheen(rect, tokens.frameLight.withAlpha(0.18),
                                                  tokens.frameDark.withAlpha(0.35)));
        canvas.save();
        canvas.clipPath(r);
        edges().paint(canvas, rect);
        canvas.restore();
    }
    canvas.endLayer();
}

void DockFrameMaterialShelf::paint(QPainter &painter, const QRectF &rect) const
{
    PainterShelfCanvas canvas(painter);
    paint(canvas, rect);
}

} // namespace brivel
