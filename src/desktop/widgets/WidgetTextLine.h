// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace brivel {

/// One line of a widget face: never wrapped; when too wide it first shrinks its font down to
/// `minimumScale` of its size, then is cut with an ellipsis. With `tabularDigits` every digit
/// takes a cell as wide as the font's widest digit, so the line does not shift as numbers
/// change. Tracking travels in the font's letter spacing.
struct WidgetTextLine
{
    QString text;
    QFont font;
    QColor color;
    double minimumScale = 0.5;
    bool tabularDigits = false;

    /// The line's height at full size (the font's line spacing).
    double height() const;
    /// The width the text takes in `font` (0 for no text).
    double width(const QFont &in) const;
    /// The font the line is drawn with in `availableWidth`: shrunk as far as needed and allowed.
    QFont fittedFont(double availableWidth) const;
    /// The text drawn in `fittedFont`, elided to `availableWidth`.
    QString fittedText(const QFont &in, double availableWidth) const;

    /// Draws the line leading-aligned in `rect`, centred on its height.
    void paint(QPainter &painter, const QRectF &rect) const;

    /// Draws `lines` one under another, `spacing` apart, leading-aligned and as a block centred
    /// vertically in `area`; a block taller than the area is shrunk, all lines alike, to fit.
    static void paintStack(QPainter &painter, const QRectF &area,
                           const QList<WidgetTextLine> &lines, double spacing);
};

} // namespace brivel
