// SPDX-License-Identifier: MIT
#pragma once

#include "look/FolderFrameMaterial.h"
#include "foundation/PaintedImage.h"
#include "style/ThemeColor.h"

#include <optional>

namespace brivel {

/// The drawn picture of the Minimized Windows tile while a world has no painted keeper object:
/// three window cards, stacked and slightly fanned, in the world's frame colours. Main thread.
class MinimizedPlaceholder
{
public:
    /// The four colours of the drawing.
    struct Colors
    {
        ThemeColor light; // card outlines
        ThemeColor body;  // card faces
        ThemeColor dark;  // the panes of the two back cards
        ThemeColor glow;  // the pane of the front card

        friend bool operator==(const Colors &, const Colors &) = default;
    };

    /// The colours for a folder frame `material` (none: made from `frame`, the lighter and darker
    /// outlines halfway toward opaque white and black) and the Dock's `accent`, which mixed
    /// halfway toward the body gives the glow.
    static Colors colors(const std::optional<FolderFrameMaterial> &material,
                         const ThemeColor &frame, const ThemeColor &accent);
    /// The picture for these inputs: 128 points backed by 256 × 256 pixels (ratio 2), its object's
    /// bounds (alpha 24) attached. Drawn once per light, body, dark and accent for the process;
    /// later calls answer the very same handle. A drawing that cannot be made gives the null image,
    /// kept like any other.
    static PaintedImage render(const std::optional<FolderFrameMaterial> &material,
                               const ThemeColor &frame, const ThemeColor &accent);
    /// A new picture of `colors`, never cached; the null image when no bitmap can be made.
    static PaintedImage draw(const Colors &colors);

    static constexpr int pixelSide = 256;
    static constexpr int pointSide = 128;
    static constexpr int alphaThreshold = 24;
};

} // namespace brivel
