// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRectF>

#include <optional>

class QPainter;

namespace brivel {

/// Drawing a light's device-sized pictures. Qt's raster engine hands every blend taller than
/// about 96 device rows to its thread pool and waits for it; for a Dock frame of many small
/// lights the hand-offs cost more than the blending, above all on one busy core. Pictures drawn
/// one to one onto device pixels in bands of at most `bandRows` rows stay on the painting thread
/// and need no resampling.
struct DockLightBands
{
    static constexpr int bandRows = 64;

    /// `rect` snapped to whole device pixels: its device rectangle with rounded
    /// edges, mapped back into the painter's coordinates, and that rectangle's pixel size. None
    /// when the painter turns or shears (the caller then draws as usual).
    struct Snapped
    {
        QRectF rect;
        QSize pixels;
    };
    static std::optional<Snapped> snapped(const QPainter &painter, const QRectF &rect);

    /// Draws `image` into `target` (which it fills) in bands of at most `bandRows` image rows,
    /// with the painter's opacity and composition mode.
    static void draw(QPainter &painter, const QRectF &target, const QImage &image);
};

} // namespace brivel
