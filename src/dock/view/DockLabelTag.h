// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockOrientation.h"
#include "look/DockStyle.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace brivel {

/// The name tag shown beside a hovered Dock tile: `text` on one line in `style`'s `labelFont`
/// and `labelTextColor`, cut in the middle with an ellipsis beyond `maxTextWidth`, padded, on a
/// capsule of `labelFillColor` outlined in `trimColor`, casting a soft black shadow. A painter
/// value: draws the tag at its natural size centred in the rectangle it is given (the shadow
/// spills around it); keeps nothing. An empty text gives a capsule of padding only.
struct DockLabelTag
{
    static constexpr double maxTextWidth = 280;
    static constexpr double horizontalPadding = 10;
    static constexpr double verticalPadding = 4;

    QString text;
    DockStyle style;

    /// The text as shown: whole when it fits in `maxTextWidth` points, else its start and end
    /// around a middle ellipsis.
    QString shownText() const;
    /// The tag's natural size: the shown text's width and line height plus the padding.
    QSizeF size() const;

    void paint(QPainter &painter, const QRectF &rect) const;

    friend bool operator==(const DockLabelTag &, const DockLabelTag &) = default;
};

/// `styleFont` sized in logical pixels, one per point of its point size, as the Dock's labels
/// draw the style's fonts (so they do not grow with the screen's font DPI).
QFont dockLabelFont(const QFont &styleFont);

/// How far the label tag stands out from the outer edge of a tile's slot, away from the screen
/// edge, for tile size `t` and magnification `m`: 0.1 × t plus the magnified growth t × (m − 1)
/// for framed tiles; for freestanding ones m is ignored: 0.1 × t, or 0.1 × t − 36/35 × t in the
/// showcase (negative: back toward the edge).
double dockLabelGap(bool freestanding, bool showcase, double t, double m);

/// The shift along the Dock that keeps a label of `labelSize` at least 8 points inside the
/// screen, for a tile whose frame is `anchor` (Dock window coordinates, compared as they are
/// with the screen). Bottom Dock: the label's width between 0 and `screenWidth` (infinite: no
/// right limit); side Docks: its height below 0, with no lower limit. 0 when the label cannot
/// fit, else clamp(middle) − middle.
double dockLabelShift(DockOrientation orientation, const QRectF &anchor, const QSizeF &labelSize,
                      double screenWidth);

} // namespace brivel
