// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>

class QPainter;

namespace brivel {

class ShelfCanvas;

/// The ring over a tile that a drop targets: in a `side` by `side` square centred in the
/// rectangle given, a rounded square (corner radius 0.24 × side) whose 2-point border in warm
/// gold lies wholly inside the square, with a soft gold glow (radius 8, opacity 0.28) around it.
/// The inside stays transparent. A painter value: keeps nothing; a side that is not a positive
/// finite number draws nothing.
struct DockDropOutline
{
    double side = 0;

    /// The corner radius of the square.
    double cornerRadius() const { return 0.24 * side; }
    /// The square in `rect`.
    QRectF frame(const QRectF &rect) const;

    void paint(ShelfCanvas &canvas, const QRectF &rect) const;
    void paint(QPainter &painter, const QRectF &rect) const;

    friend bool operator==(const DockDropOutline &, const DockDropOutline &) = default;
};

} // namespace brivel
