// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// The badge of a Dock tile. Only what the tiles read exists yet (the side of the square the
/// badge occupies); its label, ink and drawing arrive with the Dock's badges.
struct DockBadgeView
{
    double size = 0; // points

    friend bool operator==(const DockBadgeView &, const DockBadgeView &) = default;
};

} // namespace brivel
