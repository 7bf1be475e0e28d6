// SPDX-License-Identifier: MIT
#include "dock/shelf/DockBadgeView.h"

#include "style/FontCatalog.h"
#include "dock/view/ShadowedDrawing.h"
#include "foundation/Graphemes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

// The picture fitted into `square` with its aspect ratio kept, centred.
QRectF badgeFittedRect(const QSizeF &picture, const QRectF &square)
{
    if (picture.isEmpty())
        return square;
    const double scale = std::min(square.width() / picture.width(),
                                  square.height() / picture.height());
    const QSizeF fitted = picture * scale;
    return QRectF(square.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

void paintBadgeMedallion(QPainter &painter, const PaintedImage &image, const QRectF &square,
                         double opacity)
{
    if (image.isNull() || !(opacity > 0))
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * std::min(opacity, 1.0));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(badgeFittedRect(image.size(), square), image.image());
    painter.restore();
}

} // namespace

QString DockBadgeView::text() const
{
    if (const std::optional<qint64> number = badgeNumber(badge.label))
        return *number > 99 ? QStringLiteral("99+") : QString::number(*number);
    return graphemeClusters(badge.label).mid(0, 4).join(QString());
}

double DockBadgeView::fontSize() const
{
    return std::max(11.0, size * 0.5);
}

QFont DockBadgeView::font() const
{
    static const FontCatalog catalog = FontCatalog::systemOnly();
    QFont face = catalog.font(FontFamily::SfRounded, QFont::ExtraBold, fontSize());
    // Sizes are points of one logical pixel each, like every length of the Dock; as a point size
    // the text would grow with the screen's font DPI and outgrow its medallion.
    face.setPixelSize(std::max(1, int(std::lround(fontSize()))));
    return face;
}

void DockBadgeView::paint(QPainter &painter, const QRectF &rect) const
{
    if (!(size > 0) || !std::isfinite(size))
        return;
    const QRectF square(rect.center() - QPointF(size / 2, size / 2), QSizeF(size, size));
    const ShelfShadow shadow{style.shadowColor, 1.5, QPointF()};
    const QRectF reach = square.adjusted(-0.25 * size, -0.25 * size, 0.25 * size, 0.25 * size);

    paintShadowed(painter, reach, shadow, [&](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);

        if (painted) {
            const double progress = std::clamp(std::isfinite(crossFade) ? crossFade : 1.0, 0.0,
                                               1.0);
            if (previousPainted && progress < 1)
                paintBadgeMedallion(p, *previousPainted, square, 1);
            paintBadgeMedallion(p, *painted, square, previousPainted ? progress : 1);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(style.accentColor.toQColor());
            p.drawEllipse(square);
            // The ring lies inside the circle's edge.
            const double ring = size * 0.06;
            QPen pen(style.trimColor.toQColor(), ring, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setMiterLimit(10);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(square.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
        }

        if (ink.calmCenter) {
            const double disc = size * 0.62;
            p.setPen(Qt::NoPen);
            p.setBrush(ink.calmCenter->toQColor());
            p.drawEllipse(
                QRectF(square.center() - QPointF(disc / 2, disc / 2), QSizeF(disc, disc)));
        }

        const QString shown = text();
        if (shown.isEmpty())
            return;
        const QFont face = font();
        const QRectF inner = square.adjusted(size * 0.12, size * 0.12, -size * 0.12, -size * 0.12);
        const QFontMetricsF metrics(face);
        const double width = metrics.horizontalAdvance(shown);
        // One line: a text too wide for the padding shrinks, to 60 % of its size at most.
        const double shrink = width > inner.width() && width > 0
                                  ? std::max(0.6, inner.width() / width)
                                  : 1.0;
        const ThemeColor glow = ink.isLight ? ThemeColor(0, 0, 0, 0.85) : ThemeColor(1, 1, 1, 0.85);
        const QColor inkColor = ink.isLight ? QColor(Qt::white) : darkInk().toQColor();
        paintShadowed(p, reach, ShelfShadow{glow, 0.8, QPointF()}, [&](QPainter &q) {
            q.save();
            q.translate(square.center());
            q.scale(shrink, shrink);
            q.setFont(face);
            q.setPen(inkColor);
            // Centred on the glyphs' cap height, not on the line box, so digits sit in the middle.
            const double baseline = metrics.capHeight() / 2;
            q.drawText(QPointF(-width / 2, baseline), shown);
            q.restore();
        });
    });
}

} // namespace brivel
