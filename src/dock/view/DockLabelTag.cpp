// SPDX-License-Identifier: MIT
#include "dock/view/DockLabelTag.h"

#include "dock/shelf/FixedRoundedRectangle.h"
#include "dock/shelf/ShelfCanvas.h"
#include "dock/view/ShadowedDrawing.h"
#include "foundation/ReadableText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brivel {

// The style gives sizes in points, one logical pixel each: as a point size the font would grow
// with the screen's font DPI and no longer match the padding around it.
QFont dockLabelFont(const QFont &styleFont)
{
    QFont font = styleFont;
    if (font.pointSizeF() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF()))));
    return font;
}

QString DockLabelTag::shownText() const
{
    return QFontMetricsF(dockLabelFont(style.labelFont))
        .elidedText(text, Qt::ElideMiddle, maxTextWidth);
}

QSizeF DockLabelTag::size() const
{
    const QFontMetricsF metrics(dockLabelFont(style.labelFont));
    const double textWidth = std::min(maxTextWidth, metrics.horizontalAdvance(shownText()));
    return {textWidth + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding};
}

void DockLabelTag::paint(QPainter &painter, const QRectF &rect) const
{
    if (!std::isfinite(rect.center().x()) || !std::isfinite(rect.center().y()))
        return;
    QRectF tag(QPointF(), size());
    tag.moveCenter(rect.center());
    const QFont font = dockLabelFont(style.labelFont);
    const QString shown = shownText();
    paintShadowed(
        painter, tag, ShelfShadow{ThemeColor(0, 0, 0, 0.35), 4, QPointF(0, 0)},
        [&](QPainter &offscreen) {
            {
                PainterShelfCanvas canvas(offscreen);
                // A capsule: an empty text leaves a tag narrower than it is high.
                const double radius = std::min(tag.width(), tag.height()) / 2;
                // A world's fill may be too faint for its text over what lies behind the Dock: a
                // scrim under it makes up the difference and stays clear when the fill reads alone.
                offscreen.fillPath(FixedRoundedRectangle{radius}.path(tag),
                                   ReadableText::scrimFor(style.labelTextColor.toQColor(),
                                                          ReadableText::minimumContrast,
                                                          style.labelFillColor.toQColor()));
                canvas.fillPath(FixedRoundedRectangle{radius}.path(tag), style.labelFillColor);
                canvas.strokePath(
                    FixedRoundedRectangle{radius - 0.5}.path(tag.adjusted(0.5, 0.5, -0.5, -0.5)),
                    style.trimColor, 1);
            }
            offscreen.setFont(font);
            offscreen.setPen(style.labelTextColor.toQColor());
            offscreen.drawText(tag.adjusted(horizontalPadding, verticalPadding, -horizontalPadding,
                                            -verticalPadding),
                               Qt::AlignCenter | Qt::TextSingleLine, shown);
        });
}

double dockLabelGap(bool freestanding, bool showcase, double t, double m)
{
    if (!freestanding)
        return 0.1 * t + t * (m - 1);
    // A freestanding object is not a framed icon of side t: the tag keeps its tenth of a tile
    // from the object's extent instead, so the slot's length (t plus its extra room) is taken
    // back and the extent added. In the showcase the slot's room outgrows the object's extent
    // and the tag comes back toward the edge.
    constexpr double kShowcaseScale = 36.0 / 35.0;
    if (!showcase)
        return 0.1 * t - ((t + 0.3 * t) - 1.3 * t);
    return 0.1 * t - ((t + std::max(0.0, 2 * kShowcaseScale * t - t)) - kShowcaseScale * t);
}

double dockLabelShift(DockOrientation orientation, const QRectF &anchor, const QSizeF &labelSize,
                      double screenWidth)
{
    constexpr double kMargin = 8;
    const bool bottom = orientation == DockOrientation::Bottom;
    const double middle = bottom ? anchor.center().x() : anchor.center().y();
    const double length = bottom ? labelSize.width() : labelSize.height();
    // Side Docks have no far limit: the label runs along the Dock's height unchecked.
    const double limit = bottom ? screenWidth - kMargin : std::numeric_limits<double>::infinity();
    const double lo = length / 2 + kMargin;
    const double hi = limit - length / 2;
    if (lo > hi)
        return 0;
    return std::min(hi, std::max(lo, middle)) - middle;
}

} // namespace brivel
