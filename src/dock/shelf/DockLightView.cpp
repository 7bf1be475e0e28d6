// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightView.h"

#include "dock/shelf/DockLightBands.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

constexpr double kDockLightBloomOpacity = 0.35;

void drawLightPicture(QPainter &painter, const QRectF &rect, const PaintedImage &picture)
{
    if (picture.isNull())
        return;
    // At rest (no magnification in the painter) the copy at the exact device size is drawn one
    // to one; while a tile magnifies, its size changes every frame and a copy per size would
    // only thrash the cache.
    if (painter.transform().isIdentity() || painter.transform().type() == QTransform::TxTranslate) {
        if (const std::optional<DockLightBands::Snapped> snapped = DockLightBands::snapped(painter,
                                                                                           rect)) {
            DockLightBands::draw(painter, snapped->rect, picture.scaledCopy(snapped->pixels));
            return;
        }
    }
    // Stored pictures are far larger than a Dock object: a cached copy at the pixel size drawn
    // spares every frame the smooth downscale.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (rect.size() * ratio * painter.transform().m11()).toSize();
    const QImage bitmap = pixels.width() > 0 && pixels.height() > 0
                                  && pixels.width() < picture.pixelSize().width()
                              ? picture.scaledCopy(pixels)
                              : picture.image();
    painter.drawImage(rect, bitmap, QRectF(QPointF(0, 0), QSizeF(bitmap.size())));
}

} // namespace

void DockLightView::paint(QPainter &painter, const QRectF &rect) const
{
    const double shown = std::clamp(opacity.value_or(look.isOn ? 1.0 : 0.0), 0.0, 1.0);
    if (!(shown > 0) || !std::isfinite(rect.width()) || !std::isfinite(rect.height())
        || rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(painter.opacity() * shown);
    drawLightPicture(painter, rect, look.lit);
    if (look.bloom) {
        // The glow brightens what lies beneath rather than covering it.
        painter.setOpacity(painter.opacity() * kDockLightBloomOpacity);
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        drawLightPicture(painter, rect, *look.bloom);
    }
    painter.restore();
}

} // namespace brivel
