// SPDX-License-Identifier: MIT
#pragma once

#include "look/DockStyle.h"
#include "foundation/PaintedImage.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace brivel {

/// The picture of one minimized window in the Dock: a rounded plate in `style`'s `frameColor`
/// (at alpha 0.85) holding the window's `thumbnail`, with the owning app's icon (`badge`) hanging
/// over the bottom-right corner; without a thumbnail the plate shows the app's icon alone, large
/// and centred. Outlined in `trimColor`; the corner icon casts a `shadowColor` shadow. A painter
/// value: a square of side `size` centred in the rectangle it is given; keeps nothing. A size
/// that is not a positive finite number draws nothing.
struct MinimizedWindowCard
{
    std::optional<PaintedImage> thumbnail;
    PaintedImage badge;
    DockStyle style;
    double size = 0;

    /// Where the card's parts go in a given rectangle.
    struct Layout
    {
        QRectF plate;               // the card's square, centred
        double radius = 0;          // the plate's corner radius, 0.14 × size
        QRectF thumbnail;           // the plate inset by 0.07 × size
        double thumbnailRadius = 0; // half the plate's radius
        QRectF centredIcon;         // 0.72 × size, centred: the icon without a thumbnail
        QRectF cornerIcon; // 0.42 × size, hanging 0.07 × size past the bottom-right corner

        friend bool operator==(const Layout &, const Layout &) = default;
    };
    Layout layout(const QRectF &rect) const;

    void paint(QPainter &painter, const QRectF &rect) const;

    friend bool operator==(const MinimizedWindowCard &, const MinimizedWindowCard &) = default;
};

} // namespace brivel
