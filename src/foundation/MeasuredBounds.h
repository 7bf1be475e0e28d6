// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/ObjectBounds.h"
#include "foundation/PaintedImage.h"

#include <optional>

namespace brivel {

/// A measurement kept with its image: attached to a PaintedImage handle, so it lives exactly as
/// long as the image and is seen by every holder of that handle.
struct MeasuredBounds
{
    ObjectBounds value;

    /// The bounds attached to `image`, or none.
    static std::optional<ObjectBounds> attached(const PaintedImage &image)
    {
        return image.measuredBounds();
    }
    static void attach(const PaintedImage &image, const ObjectBounds &bounds)
    {
        image.attachMeasuredBounds(bounds);
    }

    /// `bitmap` as a drawable image `side` device-independent pixels wide (its pixel size kept;
    /// the ratio carries the difference, 1 for an empty bitmap) with the bounds of its object,
    /// measured at `alphaThreshold`, attached: drawing it never has to scan its pixels again.
    /// Handing over the only reference to `bitmap` (std::move) lets the image keep its pixels
    /// without a copy.
    static PaintedImage measuredImage(QImage bitmap, int side, int alphaThreshold)
    {
        const qreal ratio = bitmap.width() > 0 ? qreal(bitmap.width()) / side : 1.0;
        // Brought to the handle's own format and ratio first, in place where the bitmap is not
        // shared, so the handle takes these very pixels instead of converting a copy.
        if (!bitmap.isNull() && bitmap.format() != QImage::Format_RGBA8888_Premultiplied)
            bitmap.convertTo(QImage::Format_RGBA8888_Premultiplied);
        bitmap.setDevicePixelRatio(ratio);
        const PaintedImage image(bitmap, ratio);
        attach(image, ObjectBounds::measure(bitmap, alphaThreshold));
        return image;
    }
};

} // namespace brivel
