// SPDX-License-Identifier: MIT
#pragma once

#include "art/pixels/ForegroundSegmenting.h"
#include "art/pixels/IconSheetSlicer.h"

#include <cstdint>

namespace brivel {

/// Foreground segmentation by connected components: the backdrop is what floods in from the
/// picture's edges through nearly transparent pixels and, when the border is opaque (a painted
/// backdrop, SymbolIsolator::hasOpaqueBorder), pixels near the border colour; all else is
/// foreground (enclosed holes included), split into 4-connected instances in the order of their
/// first pixel. Stateless; safe on any thread.
class ComponentSegmenter final : public ForegroundSegmenting
{
public:
    /// Pixels with alpha below this are backdrop wherever the flood reaches them.
    static constexpr std::uint8_t transparentBelow = IconSheetSlicer::paintedAlpha;
    /// Instances covering less than this share of the picture's pixels are specks, not objects.
    static constexpr double speckShare = 0.001;

    /// One mask per instance (1 on its pixels, 0 elsewhere) at the picture's size; empty for an
    /// invalid bitmap or a picture without foreground.
    QList<FloatMask> instanceMasks(const RGBABitmap &picture) const override;
};

} // namespace brivel
