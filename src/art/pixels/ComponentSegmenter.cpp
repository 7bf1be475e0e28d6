// SPDX-License-Identifier: MIT
#include "art/pixels/ComponentSegmenter.h"

#include "art/pixels/SheetPieces.h"
#include "art/pixels/SymbolIsolator.h"

#include <algorithm>
#include <optional>

namespace brivel {

QList<FloatMask> ComponentSegmenter::instanceMasks(const RGBABitmap &picture) const
{
    if (!picture.isValid())
        return {};
    // The border colour is a backdrop's colour only when a backdrop is painted, i.e. the border
    // is opaque. On transparency it is the colour of whatever happens to touch the edge, and
    // flooding it would let a speck at the edge carry the flood into every object of its colour.
    // A picture less than 2 pixels across is all edge: the border test cannot judge it, and all
    // that is painted on it touches the edge anyway, so it floods with its border colour.
    const bool paintedBackdrop = std::min(picture.width, picture.height) < 2
                                 || SymbolIsolator::hasOpaqueBorder(picture);
    const std::optional<ThemeColor> backdropColor = paintedBackdrop
                                                        ? SymbolIsolator::borderColor(picture)
                                                        : std::nullopt;
    // Nearly transparent pixels are backdrop too (unlike the isolator's own flood), so the faint
    // halo around a painted object does not join neighbouring objects into one instance.
    BoolMask foreground = SymbolIsolator::floodBackdrop(picture, backdropColor, transparentBelow);
    if (foreground.empty())
        return {};
    foreground.flip();

    const std::size_t count = std::size_t(picture.pixelCount());
    QList<FloatMask> masks;
    const QList<SheetPieces::Island> islands = SheetPieces::islands(foreground, picture.width,
                                                                    picture.height);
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
