// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// The light a painted object casts around itself: an area `width` by `height` (multiples of the
/// object image's width) at `opacity`, its centre `drop` of the way from the light source down to
/// the image's bottom; `flickers` for a live flame.
struct DockLightSpill
{
    double width = 0;
    double height = 0;
    double opacity = 0;
    double drop = 0;
    bool flickers = false;

    friend bool operator==(const DockLightSpill &, const DockLightSpill &) = default;
};

} // namespace brivel
