// SPDX-License-Identifier: MIT
#pragma once

#include "art/pixels/ObjectBounds.h"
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
};

} // namespace brivel
