// SPDX-License-Identifier: MIT
#pragma once

#include "style/ThemeColor.h"

#include <optional>

class QImage;

namespace brivel {

/// The ink of a badge's number and what lies behind it: light (white) or dark ink, an optional
/// calm disc drawn behind the number where the backdrop is too busy or too mid-toned, and the
/// contrast ratio reached. Equal when all three fields are equal.
struct DockBadgeInk
{
    /// The luminance the dark ink counts with (a touch above its own grey's).
    static constexpr double darkInkLuminance = 0.0103;

    bool isLight = true;
    std::optional<ThemeColor> calmCenter;
    double contrast = 21;

    friend bool operator==(const DockBadgeInk &, const DockBadgeInk &) = default;

    /// The ink when nothing can be measured: forBackdrop(0, 0, opaque black), light ink, no calm
    /// disc, contrast 21.
    static DockBadgeInk defaultInk();

    /// `color` with its red, green and blue scaled down by 0.95, 0.90, … until its luminance is
    /// at most `limit`; unchanged when it already is or is not above 0. Alpha stays.
    static ThemeColor darkened(const ThemeColor &color, double limit);

    /// The ink for a backdrop of mean luminance `luminance`, luminance spread `spread` and average
    /// colour `color`: a quiet backdrop (spread ≤ 0.12) where white or dark ink reaches 4.5 takes
    /// the better one (light on a tie); any other gets a calm disc of `color` darkened to
    /// luminance 0.08 and light ink.
    static DockBadgeInk forBackdrop(double luminance, double spread, const ThemeColor &color);

    /// The ink for a painted medallion: the image scaled into 48 × 48, its central 24 × 24 pixels
    /// that are not fully transparent measured (colours un-premultiplied); the default ink when
    /// none is visible or the image is null.
    static DockBadgeInk measure(const QImage &image);
};

} // namespace brivel
