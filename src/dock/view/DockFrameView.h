// SPDX-License-Identifier: MIT
#pragma once

#include "look/DockStyle.h"
#include "recipe/ThemeDock.h"

#include <QRectF>

class QPainter;

namespace brivel {

class ShelfCanvas;

/// The frame drawn behind an app icon shown as the app's own picture, in the look `frame` asks
/// for: a plate, circle, gilded, pixel, neon or carved frame (`freestanding` is drawn as the
/// plate, `none` draws nothing). Colours come from `style`'s `frameColor`, `trimColor` and
/// `shelfColor` (the carved frame follows the shelf alone); every length is a fixed fraction of
/// `size`. A painter value: fills the square the caller offers (whose side should be `size`),
/// keeps nothing; the neon glow and the pixel outline spill a little beyond it. A size that is
/// not a positive finite number draws nothing.
struct DockFrameView
{
    DockIconFrame frame = DockIconFrame::None;
    DockStyle style;
    double size = 0;

    /// Draws through `canvas`; the neon glow is a layer with a shadow.
    void paint(ShelfCanvas &canvas, const QRectF &rect) const;
    void paint(QPainter &painter, const QRectF &rect) const;

    friend bool operator==(const DockFrameView &, const DockFrameView &) = default;
};

/// The block size of the pixel frame for a frame of side `size`: the whole number nearest to
/// size / 11 (halves away from zero), at least 2. 44.16 → 4, 16 → 2, 16.5 → 2.
double dockFramePixelStep(double size);

} // namespace brivel
