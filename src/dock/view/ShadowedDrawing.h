// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/ShelfCanvas.h"

#include <QRectF>

#include <functional>

class QImage;
class QPainter;

namespace brivel {

/// Paints what `draw` draws onto `painter` with a soft `shadow` under it (the drawing's alpha
/// blurred by the shared Gaussian kernel, sigma radius / 2, tinted and offset in screen terms),
/// and lays both down at `opacity` as one group. `draw` gets a painter with the same transform
/// and render hints and should stay inside `bounds` (painter coordinates): it is drawn into an
/// offscreen picture of those bounds (plus room for the blur) at the device's resolution, so
/// what falls outside is cut. The painter's clip applies to the result. A shadow with a radius
/// that is not positive is a sharp copy. Leaves the painter's state as it found it.
void paintShadowed(QPainter &painter, const QRectF &bounds, const ShelfShadow &shadow,
                   const std::function<void(QPainter &)> &draw, double opacity = 1.0);

/// `painter.drawImage(target, image)` (or at `at`, unscaled), pixel for pixel the same, drawn in
/// strips a few device pixels tall. Qt's raster engine hands every taller image draw to the
/// global thread pool in slices and waits for them: for the small pictures a Dock frame draws,
/// tens of times a frame, those hand-offs cost more than the drawing itself.
void drawImageInStrips(QPainter &painter, const QRectF &target, const QImage &image);
void drawImageInStrips(QPainter &painter, const QPointF &at, const QImage &image);

} // namespace brivel
