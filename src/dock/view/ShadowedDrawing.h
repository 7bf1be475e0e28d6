// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/ShelfCanvas.h"

#include <QRectF>

#include <functional>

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

} // namespace brivel
