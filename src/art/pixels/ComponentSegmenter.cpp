// SPDX-License-Identifier: MIT
#include "art/pixels/ComponentSegmenter.h"

#include "art/pixels/SheetPieces.h"
#include "art/pixels/SymbolIsolator.h"

namespace brivel {

QList<FloatMask> ComponentSegmenter::instanceMasks(const RGBABitmap &picture) const
{
    if (!picture.isValid())
        return {};
    // Nearly transparent pixels are backdrop too (unlike the isolator's own flood), so the faint
    // halo around a painted object does not join neighbouring objects into one instance.
    BoolMask foreground = SymbolIsolator::floodBackdrop(
        picture, SymbolIsolator::borderColor(picture), transparentBelow);
    if (foreground.empty())
        return {};
    foreground.flip();

    const std::size_t count = std::size_t(picture.pixelCount());
    QList<FloatMask> masks;
    const QList<SheetPieces::Island> islands =
        SheetPieces::islands(foreground, picture.width, picture.height);
    for (const SheetPieces::Island &island : islands) {
        if (double(island.members.size()) < double(count) * speckShare)
            continue;
        FloatMask mask{picture.width, picture.height, std::vector<float>(count, 0.0f)};
        for (const int index : island.members)
            mask.values[std::size_t(index)] = 1.0f;
        masks.append(std::move(mask));
    }
    return masks;
}

} // namespace brivel
