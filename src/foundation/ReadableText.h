// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/Luminance.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace brivel {

/// Text that stays readable over whatever lies under it: a picture, a painted backdrop, or a
/// window ground the palette does not describe. Colours are sRGB; their alpha is ignored unless
/// said otherwise. Pure helpers; any thread that owns the painter.
namespace ReadableText {

/// The least contrast ratio between text and the pixels right under it: the one readable figure.
inline constexpr double minimumContrast = readableContrast;

/// WCAG 2 contrast ratio of two opaque colours, 1 … 21, in either order.
double contrast(const QColor &one, const QColor &other);

/// `preferred` when it reaches `minimumContrast` on `backdrop`, else white or near-black,
/// whichever reads better there.
QColor textColourOn(const QColor &backdrop, const QColor &preferred);

/// The scrim to lay under text of colour `text` so that the text reaches `ratio` whatever is
/// beneath the scrim: black for light text, white for dark text, at the least opacity that
/// reaches the ratio over the worst backdrop (white under black, black under white). `cover` is
/// what is painted over the scrim and under the text (a translucent fill, its alpha used); a cover
/// that reads alone asks for a transparent scrim. Opaque when no opacity suffices.
QColor scrimFor(const QColor &text, double ratio = minimumContrast,
                const QColor &cover = Qt::transparent);

/// The rounded plate `drawOverAnything` lays under `textBounds` (the text's bounding rectangle):
/// padded a little, so the letters' edges sit on the scrim too.
QRectF scrimRect(const QRectF &textBounds);

/// Draws `text` as QPainter::drawText(rect, flags, text) does, in `colour`, over a rounded scrim
/// (scrimFor(colour)) fitted to the text rather than to `rect`. Uses the painter's font; leaves
/// its pen and brush as it found them. Returns the scrim's rectangle.
QRectF drawOverAnything(QPainter &painter, const QRectF &rect, int flags, const QString &text,
                        const QColor &colour);

} // namespace ReadableText

} // namespace brivel
