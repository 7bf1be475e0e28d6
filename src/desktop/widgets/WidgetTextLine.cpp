// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetTextLine.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace brivel {

namespace {

double widestDigitAdvance(const QFontMetricsF &metrics)
{
    double widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

QFont scaledLineFont(const QFont &font, double scale)
{
    QFont scaled = font;
    if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    else
        scaled.setPointSizeF(std::max(0.5, font.pointSizeF() * scale));
    return scaled;
}

} // namespace

double WidgetTextLine::height() const
{
    return QFontMetricsF(font).lineSpacing();
}

double WidgetTextLine::width(const QFont &in) const
{
    const QFontMetricsF metrics(in);
    if (!tabularDigits)
        return metrics.horizontalAdvance(text);
    const double cell = widestDigitAdvance(metrics);
    double total = 0;
    for (const QChar c : text)
        total += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    return total;
}

QFont WidgetTextLine::fittedFont(double availableWidth) const
{
    const double natural = width(font);
    if (natural <= availableWidth || natural <= 0)
        return font;
    const double scale = std::clamp(availableWidth / natural, minimumScale, 1.0);
    QFont shrunk = scaledLineFont(font, scale);
    // Font sizes are rounded: step down until the line fits or the floor is reached.
    for (double step = scale; width(shrunk) > availableWidth && step > minimumScale;) {
        step = std::max(minimumScale, step - 0.02);
        shrunk = scaledLineFont(font, step);
    }
    return shrunk;
}

QString WidgetTextLine::fittedText(const QFont &in, double availableWidth) const
{
    if (width(in) <= availableWidth)
        return text;
    const QFontMetricsF metrics(in);
    if (!tabularDigits)
        return metrics.elidedText(text, Qt::ElideRight, std::max(0.0, availableWidth));
    const QString ellipsis(QChar(0x2026));
    WidgetTextLine shorter = *this;
    for (qsizetype keep = text.size() - 1; keep > 0; --keep) {
        shorter.text = text.left(keep) + ellipsis;
        if (shorter.width(in) <= availableWidth)
            return shorter.text;
    }
    return ellipsis;
}

void WidgetTextLine::paint(QPainter &painter, const QRectF &rect) const
{
    if (text.isEmpty())
        return;
    const QFont drawn = fittedFont(rect.width());
    const QString shown = fittedText(drawn, rect.width());
    const QFontMetricsF metrics(drawn);
    const double baseline = rect.center().y() - (metrics.ascent() + metrics.descent()) / 2
                            + metrics.ascent();
    painter.save();
    painter.setFont(drawn);
    painter.setPen(color);
    // Sideways only: the strokes of script faces reach past their line's ascent and descent.
    painter.setClipRect(
        QRectF(rect.left(), rect.top() - rect.height(), rect.width(), 3 * rect.height()),
        Qt::IntersectClip);
    if (!tabularDigits) {
        painter.drawText(QPointF(rect.left(), baseline), shown);
    } else {
        const double cell = widestDigitAdvance(metrics);
        double x = rect.left();
        for (const QChar c : shown) {
            const double advance = metrics.horizontalAdvance(c);
            if (c.isDigit()) {
                painter.drawText(QPointF(x + (cell - advance) / 2, baseline), QString(c));
                x += cell;
            } else {
                painter.drawText(QPointF(x, baseline), QString(c));
                x += advance;
            }
        }
    }
    painter.restore();
}

void WidgetTextLine::paintStack(QPainter &painter, const QRectF &area,
                                const QList<WidgetTextLine> &lines, double spacing)
{
    if (lines.isEmpty())
        return;
    const auto stackHeight = [spacing](const QList<WidgetTextLine> &stack) {
        double total = spacing * double(stack.size() - 1);
        for (const WidgetTextLine &line : stack)
            total += line.height();
        return total;
    };
    // A tall face (a script or a large clock) in a short widget would lose its last line below
    // the edge: the whole block shrinks until it fits the height, every line alike.
    QList<WidgetTextLine> stack = lines;
    double total = stackHeight(stack);
    for (double scale = 1; total > area.height() && scale > 0.05;) {
        scale *= std::max(0.5, std::min(0.98, area.height() / total));
        for (qsizetype i = 0; i < stack.size(); ++i)
            stack[i].font = scaledLineFont(lines.at(i).font, scale);
        total = stackHeight(stack);
    }
    double y = area.top() + std::max(0.0, (area.height() - total) / 2);
    for (const WidgetTextLine &line : stack) {
        const double h = line.height();
        line.paint(painter, QRectF(area.left(), y, area.width(), h));
        y += h + spacing;
    }
}

} // namespace brivel
