// SPDX-License-Identifier: MIT
#include "dock/view/MinimizedFanCard.h"

#include "look/DesktopStyle.h"
#include "dock/view/DockLabelTag.h"
#include "dock/view/ShadowedDrawing.h"
#include "folders/SceneFolderIcon.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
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

void paintMinimizedFanFolder(QPainter &painter, const QRectF &rect, const DesktopStyle &style,
                             const QImage &vignette)
{
    FolderLook look;
    if (!vignette.isNull())
        look.vignette = vignette;
    look.tokens = style.sceneFolderTokens;
    if (style.sceneFolders && !style.sceneFolders->swatch.isNull())
        look.swatch = style.sceneFolders->swatch;
    paintSceneFolderIcon(painter, rect, look, false);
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
    paintMinimizedFanFolder(painter, rect, style, preview);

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
