// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopDragPreview.h"

#include "look/DesktopStyle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

constexpr int kDragShownLayers = 3;

void drawPlainDragArtwork(QPainter &painter, const DesktopItem &, const ThemedIcon &icon,
                          const QRectF &frame, const DesktopStyle &)
{
    const QImage image = icon.image.image();
    if (image.isNull())
        return;
    QSizeF fitted = QSizeF(image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    const QRectF target(frame.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

ThemeColor opaqueDragAccent(const DesktopStyle &style)
{
    return style.dock.accentColor.withAlpha(1.0);
}

} // namespace

QColor desktopDragBadgeTextColor(const DesktopStyle &style)
{
    return ThemeColor(1, 1, 1).withContrast(style.dock.accentColor).toQColor();
}

std::optional<PaintedImage>
desktopDragPreviewImage(const QList<std::pair<DesktopItem, ThemedIcon>> &items,
                        const DesktopStyle &style, qreal scale,
                        const DesktopIconArtworkPainter &artwork)
{
    const qsizetype count = items.size();
    if (count == 0)
        return std::nullopt;
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1;
    const double size = style.iconSize;
    const double step = 0.08 * size;
    const int shown = int(std::min<qsizetype>(count, kDragShownLayers));
    const double extent = size + step * (shown - 1);

    const int pixels = std::max(1, int(std::ceil(extent * scale)));
    QImage image(pixels, pixels, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesktopIconArtworkPainter &draw = artwork
                                                ? artwork
                                                : DesktopIconArtworkPainter(drawPlainDragArtwork);
    // Last shown first, so the first dragged item ends up on top at the top-left corner.
    for (int i = shown - 1; i >= 0; --i) {
        painter.save();
        painter.setOpacity(i == 0 ? 1.0 : 0.85);
        const QRectF frame(step * i, step * i, size, size);
        draw(painter, items[i].first, items[i].second, frame, style);
        painter.restore();
    }

    if (count != 1) {
        QFont font;
        font.setBold(true);
        // Points are the image's logical pixels; a point size would follow the font DPI instead.
        font.setPixelSize(std::max(1, int(std::lround(0.2 * size))));
        const QString text = QString::number(count);
        const QFontMetricsF metrics(font);
        const QSizeF badge(metrics.horizontalAdvance(text) + 14, metrics.height() + 4);
        const QRectF capsule(extent - badge.width(), 0, badge.width(), badge.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(opaqueDragAccent(style).toQColor());
        painter.drawRoundedRect(capsule, badge.height() / 2, badge.height() / 2);
        painter.setFont(font);
        painter.setPen(desktopDragBadgeTextColor(style));
        painter.drawText(capsule, Qt::AlignCenter, text);
    }
    painter.end();
    return PaintedImage(image, scale);
}

} // namespace brivel
