// SPDX-License-Identifier: MIT
#include "dock/view/MinimizedFanCard.h"

#include "desktop/layer/DesktopStyle.h"
#include "dock/view/DockLabelTag.h"
#include "dock/view/ShadowedDrawing.h"
#include "folders/SceneFolderTokens.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

constexpr int kFanCardTitleLines = 2;

double fanDeviceScale(const QPainter &painter)
{
    return std::max(1e-3, std::sqrt(std::abs(painter.deviceTransform().determinant())));
}

// Resampled once to the device pixels it covers: the painter's own smooth transform samples a
// large icon too sparsely when it shrinks it to a few dozen pixels.
QImage fanDevicePicture(const QPainter &painter, const QImage &image, const QSizeF &points,
                        Qt::AspectRatioMode mode)
{
    const double scale = fanDeviceScale(painter);
    const QSize pixels(std::max(1, int(std::lround(points.width() * scale))),
                       std::max(1, int(std::lround(points.height() * scale))));
    return image.scaled(pixels, mode, Qt::SmoothTransformation);
}

// The picture scaled to fit inside `square`, centred.
void drawFanFitted(QPainter &painter, const QImage &image, const QRectF &square)
{
    if (image.isNull() || square.isEmpty())
        return;
    QSizeF fitted = QSizeF(image.size()).scaled(square.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(square.center());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, fanDevicePicture(painter, image, fitted, Qt::IgnoreAspectRatio));
    painter.restore();
}

// The picture covering `shape`'s bounds (cut to the shape), laid in as a brush so the rounded
// outline stays smooth where a clip path would leave jagged edges.
void fillFanShape(QPainter &painter, const QPainterPath &shape, const QImage &image)
{
    const QRectF target = shape.boundingRect();
    if (image.isNull() || target.isEmpty())
        return;
    const QImage copy =
        fanDevicePicture(painter, image, target.size(), Qt::KeepAspectRatioByExpanding);
    const double cover = std::max(target.width() / copy.width(), target.height() / copy.height());
    const QPointF origin = target.center() - QPointF(copy.width(), copy.height()) * cover / 2;
    QBrush brush(copy);
    brush.setTransform(QTransform::fromTranslate(origin.x(), origin.y()).scale(cover, cover));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPath(shape);
    painter.restore();
}

QPainterPath fanRoundedSquare(const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The title broken into at most two centred lines, the second cut with an ellipsis.
QList<QString> fanTitleLines(const QString &text, const QFont &font, double width)
{
    QList<QString> lines;
    if (text.isEmpty() || width <= 0)
        return lines;
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == kFanCardTitleLines - 1) {
            lines.append(QFontMetricsF(font).elidedText(text.mid(line.textStart()).simplified(),
                                                        Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace

QFont minimizedFanFont(double size)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(size);
    font.setWeight(QFont::DemiBold);
    return dockLabelFont(font);
}

void paintMinimizedFanFrame(QPainter &painter, const QRectF &rect, const SceneFolderTokens &tokens,
                            const QImage &swatch, const QImage &vignette)
{
    const double s = rect.width();
    if (!(s > 0) || !std::isfinite(s))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);

    QRectF window = rect;
    double windowRadius = 0.1 * s;
    if (!tokens.isFrameless) {
        const double radius = 0.12 * s;
        const QPainterPath outer = fanRoundedSquare(rect, radius);
        if (!swatch.isNull()) {
            fillFanShape(painter, outer, swatch);
        } else {
            QLinearGradient body(rect.topLeft(), rect.bottomRight());
            body.setColorAt(0, tokens.frameLight.toQColor());
            body.setColorAt(0.45, tokens.frame.toQColor());
            body.setColorAt(1, tokens.frameDark.toQColor());
            painter.fillPath(outer, body);
        }
        // A thin lit rim along the outer edge gives the flat body its thickness.
        const double rim = std::max(0.75, 0.012 * s);
        const QColor rimColor =
            tokens.highlight.withAlpha(tokens.highlight.alpha() * 0.45).toQColor();
        painter.strokePath(fanRoundedSquare(rect.adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2),
                                            radius - rim / 2),
                           QPen(rimColor, rim));
        const double border = 0.09 * s;
        window = rect.adjusted(border, border, -border, -border);
        windowRadius = 0.05 * s;
    }
    const QPainterPath inner = fanRoundedSquare(window, windowRadius);
    if (!vignette.isNull()) {
        fillFanShape(painter, inner, vignette);
    } else {
        // An empty window: the frame's shade deepened, dark enough for the light label colours.
        painter.fillPath(inner, tokens.frameDark.mixed(ThemeColor(0, 0, 0, 1), 0.55).toQColor());
    }
    if (!tokens.isFrameless) {
        // The shaded bevel around the window, then the lip just inside it.
        painter.strokePath(inner, QPen(tokens.frameDark.withAlpha(0.8).toQColor(), 1.5));
    }
    const double lip = std::max(0.75, 0.01 * s);
    painter.strokePath(fanRoundedSquare(window.adjusted(lip, lip, -lip, -lip),
                                        std::max(0.0, windowRadius - lip)),
                       QPen(tokens.lip.toQColor(), lip));
    painter.restore();
}

double MinimizedFanCard::scale() const
{
    if (isRestoring)
        return restoringScale;
    return isHovering ? hoverScale : 1.0;
}

double MinimizedFanCard::opacity() const
{
    if (isRestoring)
        return 0;
    return drag.isNull() ? 1.0 : draggedOpacity;
}

void MinimizedFanCard::paint(QPainter &painter, const QPointF &center,
                             const DesktopStyle &style) const
{
    if (!(side > 0) || !std::isfinite(side))
        return;
    QRectF rect(0, 0, side, side);
    rect.moveCenter(center);
    const QImage swatch = style.sceneFolders ? style.sceneFolders->swatch : QImage();
    paintMinimizedFanFrame(painter, rect, style.sceneFolderTokens, swatch, preview);

    if (preview.isNull()) {
        const double pad = 0.16 * side;
        const QRectF room = rect.adjusted(pad, pad, -pad, -pad);
        const QFont font = minimizedFanFont(std::max(0.11 * side, 9.0));
        const QFontMetricsF metrics(font);
        const QList<QString> lines = fanTitleLines(window.title, font, room.width());
        const double sealSide = seal.isNull() ? 0 : 0.42 * side;
        const double textHeight = lines.size() * metrics.lineSpacing();
        double y = room.center().y() - (sealSide + textHeight) / 2;
        if (!seal.isNull()) {
            drawFanFitted(painter, seal,
                          QRectF(room.center().x() - sealSide / 2, y, sealSide, sealSide));
            y += sealSide;
        }
        painter.save();
        painter.setFont(font);
        painter.setPen(style.labelColor.toQColor());
        for (const QString &line : lines) {
            painter.drawText(QRectF(room.left(), y, room.width(), metrics.lineSpacing()),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line);
            y += metrics.lineSpacing();
        }
        painter.restore();
    } else if (!seal.isNull()) {
        const double sealSide = 0.34 * side;
        const QRectF corner(rect.right() - sealSide, rect.bottom() - sealSide, sealSide, sealSide);
        paintShadowed(painter, corner, ShelfShadow{style.dock.shadowColor, 2, QPointF(0, 0)},
                      [&](QPainter &offscreen) { drawFanFitted(offscreen, seal, corner); });
    }
}

} // namespace brivel
