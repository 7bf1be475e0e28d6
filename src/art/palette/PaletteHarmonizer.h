// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ArtAnalysis.h"
#include "style/ThemeColor.h"
#include "recipe/ThemeRecipe.h"

#include <QList>

#include <optional>

namespace brivel {

/// Adjusts a world's palette and Dock shelf to its painted wallpaper, so that labels, the clock,
/// the Rare Zida and the shelf stay legible on the actual picture. Stateless: every function is
/// pure and may run on any thread.
class PaletteHarmonizer
{
public:
    /// `recipe` with background, surface, surfaceSecondary, textPrimary, textSecondary and accent
    /// fitted to `analysis`, and the dock part set to the recipe's resolved dock with its shelf
    /// colour moved 0.15 toward the pill backdrop (so the result always has a dock part). Every
    /// other field is kept.
    static ThemeRecipe harmonize(const ThemeRecipe &recipe, const ArtAnalysis &analysis);

    /// The most saturated colour among the swatches of weight at least 0.03, the first (heaviest)
    /// on a tie; none when no swatch qualifies.
    static std::optional<ThemeColor> mostSaturated(const QList<ArtAnalysis::Swatch> &swatches);

    /// `surface` unchanged when `text` already reads at 4.5:1 on it over `backdrop`; otherwise
    /// the surface made at least 70 % opaque and moved in tenths toward black (for light text) or
    /// white (for dark text) until the text reads, ending as opaque black or white.
    static ThemeColor legibleSurface(const ThemeColor &surface, const ThemeColor &text,
                                     const ThemeColor &backdrop);
};

} // namespace brivel
