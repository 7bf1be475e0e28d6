// SPDX-License-Identifier: MIT
#include "art/palette/PaletteHarmonizer.h"

#include "foundation/Luminance.h"
#include "recipe/DockStyleMapping.h"

#include <algorithm>

namespace brivel {

namespace {

// A swatch smaller than this is a detail of the picture, not one of its colours.
constexpr double kMinimumSwatchWeight = 0.03;
constexpr double kMinimumSurfaceAlpha = 0.7;
constexpr double kSurfaceStep = 0.1;
constexpr double kSurfaceMix = 0.35;
constexpr double kShelfMix = 0.15;
constexpr double kAccentMix = 0.5;

double saturation(const ThemeColor &color)
{
    const double largest = std::max({color.red(), color.green(), color.blue()});
    const double smallest = std::min({color.red(), color.green(), color.blue()});
    return largest == 0 ? 0 : (largest - smallest) / largest;
}

// Whether `text` reads on `surface` laid over `backdrop`, both judged as they show.
bool reads(const ThemeColor &text, const ThemeColor &surface, const ThemeColor &backdrop)
{
    const ThemeColor shown = surface.composited(backdrop);
    return contrastRatio(relativeLuminance(text.composited(shown)), relativeLuminance(shown))
           >= readableContrast;
}

// `color` moved toward `target` by `amount` with its own alpha kept.
ThemeColor leaned(const ThemeColor &color, const ThemeColor &target, double amount)
{
    return color.mixed(target.withAlpha(color.alpha()), amount);
}

} // namespace

ThemeRecipe PaletteHarmonizer::harmonize(const ThemeRecipe &recipe, const ArtAnalysis &analysis)
{
    const ThemePalette &palette = recipe.palette;
    ThemeRecipe result = recipe;
    ThemePalette &fitted = result.palette;

    if (const std::optional<ThemeColor> vivid = mostSaturated(analysis.swatches))
        fitted.accent = leaned(palette.accent, *vivid, kAccentMix);
    const ThemeColor surfaceMix = leaned(palette.surface, analysis.clockBackdrop, kSurfaceMix);
    const ThemeColor secondaryMix = leaned(palette.surfaceSecondary, analysis.pillBackdrop,
                                           kSurfaceMix);
    fitted.textPrimary = palette.textPrimary.withContrast(analysis.labelBackdrop);
    fitted.textSecondary = palette.textSecondary.withContrast(analysis.labelBackdrop);
    fitted.surface = legibleSurface(surfaceMix, fitted.textPrimary, analysis.clockBackdrop);
    fitted.surfaceSecondary = legibleSurface(secondaryMix, fitted.textPrimary,
                                             analysis.pillBackdrop);
    fitted.background = analysis.labelBackdrop;

    // Resolved from the recipe as it came in: a derived dock follows the world's own palette,
    // not the one just fitted to the picture.
    ThemeDock dock = resolvedDock(recipe);
    dock.shelfColor = leaned(dock.shelfColor, analysis.pillBackdrop, kShelfMix);
    result.dock = dock;
    return result;
}

std::optional<ThemeColor>
PaletteHarmonizer::mostSaturated(const QList<ArtAnalysis::Swatch> &swatches)
{
    std::optional<ThemeColor> chosen;
    double chosenSaturation = 0;
    for (const ArtAnalysis::Swatch &swatch : swatches) {
        if (swatch.weight < kMinimumSwatchWeight)
            continue;
        // Strictly greater only, so the heaviest of equally saturated swatches stays chosen.
        const double candidate = saturation(swatch.color);
        if (!chosen || candidate > chosenSaturation) {
            chosen = swatch.color;
            chosenSaturation = candidate;
        }
    }
    return chosen;
}

ThemeColor PaletteHarmonizer::legibleSurface(const ThemeColor &surface, const ThemeColor &text,
                                             const ThemeColor &backdrop)
{
    if (reads(text, surface, backdrop))
        return surface;

    // Light text wants a darker surface, dark text a lighter one; a tie goes to black.
    const double textLuminance = relativeLuminance(text);
    const double grey = contrastRatio(textLuminance, 1.0) <= contrastRatio(textLuminance, 0.0)
                            ? 0.0
                            : 1.0;
    const ThemeColor target(grey, grey, grey);
    const ThemeColor opaqueSurface = surface.withAlpha(1);
    const double startAlpha = std::max(surface.alpha(), kMinimumSurfaceAlpha);

    // Every step starts again from the given surface, and the fraction is accumulated rather
    // than multiplied, so the candidates are exactly 0, 0.1, …, 0.9999999999999999 and then 1,
    // the last being the pure target at full opacity.
    double fraction = 0;
    ThemeColor candidate = surface.withAlpha(startAlpha);
    while (!reads(text, candidate, backdrop) && fraction < 1) {
        fraction = std::min(fraction + kSurfaceStep, 1.0);
        candidate = opaqueSurface.mixed(target, fraction)
                        .withAlpha(startAlpha + (1 - startAlpha) * fraction);
    }
    return candidate;
}

} // namespace brivel
