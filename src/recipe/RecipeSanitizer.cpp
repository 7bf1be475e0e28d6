// SPDX-License-Identifier: MIT
#include "recipe/RecipeSanitizer.h"

#include "foundation/Luminance.h"
#include "foundation/Graphemes.h"
#include "recipe/ThemeRecipe.h"

#include <algorithm>
#include <cmath>

namespace brivel {

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kArtTextLength = 160;

// The Dock's tint strength when the recipe's is unusable: the plain look's.
constexpr double kFallbackTintStrength = 0.45;

double ranged(double value, double lo, double hi, double fallback)
{
    return RecipeSanitizer::numberInRange(value, lo, hi, fallback);
}

QString artText(const QString &text, const QString &fallback = {})
{
    return RecipeSanitizer::textInLimit(text, kArtTextLength, fallback);
}

} // namespace

double RecipeSanitizer::numberInRange(double value, double lo, double hi, double fallback)
{
    if (!std::isfinite(value))
        return fallback;
    if (value <= lo)
        return lo;
    if (value > hi)
        return hi;
    return value;
}

QString RecipeSanitizer::textInLimit(const QString &text, qsizetype limit, const QString &fallback)
{
    // Trimmed again after the cut, which can end on a blank from inside the text; otherwise a
    // second pass would trim it and the sanitised text would not be stable.
    const QString cut =
        truncatedToGraphemes(text.trimmed(), limit, limit * codeUnitsPerCharacter).trimmed();
    return cut.isEmpty() ? fallback : cut;
}

ThemeFont RecipeSanitizer::sanitizeFont(const ThemeFont &font, const ThemeFont &fallback,
                                        const QSet<FontFamily> &availableFamilies)
{
    ThemeFont result = font;
    if (!availableFamilies.contains(font.family)) {
        // "SF Pro" is drawn with the desktop's own font, so it is the last resort even when the
        // caller's set is empty.
        result.family = availableFamilies.contains(fallback.family) ? fallback.family
                                                                    : FontFamily::SfPro;
    }
    result.sizeScale = ranged(font.sizeScale, 0.75, 1.5, fallback.sizeScale);
    result.tracking = ranged(font.tracking, -1, 6, fallback.tracking);
    return result;
}

ThemeIcons ThemeIcons::sanitized(const ThemeIcons &fallback, const ThemeColor &accent) const
{
    ThemeIcons result = *this;
    result.sizeScale = ranged(sizeScale, 0.6, 1.6, fallback.sizeScale);
    result.shadow = ranged(shadow, 0, 1, fallback.shadow);

    // No mode uses more than two colours.
    if (result.tintColors.size() > 2)
        result.tintColors.resize(2);
    // Each mode needs as many colours as its place in the enum: none, one, two.
    const qsizetype needed = tintMode == IconTintMode::Duotone      ? 2
                             : tintMode == IconTintMode::Monochrome ? 1
                                                                    : 0;
    const ThemeColor white(1, 1, 1, 1);
    while (result.tintColors.size() < needed) {
        // The second duotone colour is a lighter (and more opaque) step of the first, so a
        // one-colour answer still gives a visible two-tone blend.
        // Rounded like every colour the sanitiser makes, so the recipe is what its JSON reads as.
        result.tintColors.append(
            result.tintColors.isEmpty()
                ? accent
                : result.tintColors.constLast().mixed(white, 0.5).byteRounded());
    }
    return result;
}

ThemeWidget ThemeWidget::sanitized(const ThemeWidget &fallback) const
{
    ThemeWidget result = *this;
    result.borderWidth = ranged(borderWidth, 0, 4, fallback.borderWidth);
    result.shadow = ranged(shadow, 0, 1, fallback.shadow);
    result.paddingScale = ranged(paddingScale, 0.6, 1.8, fallback.paddingScale);
    return result;
}

ThemeWallpaper ThemeWallpaper::sanitized(const ThemeWallpaper &fallback,
                                         const ThemeColor &background) const
{
    ThemeWallpaper result = *this;
    // A pattern wallpaper without a pattern draws just its first colour.
    if (kind == WallpaperKind::Pattern && pattern == WallpaperPattern::None)
        result.kind = WallpaperKind::Solid;

    if (result.colors.size() > 4)
        result.colors.resize(4);
    if (result.colors.isEmpty())
        result.colors.append(background);

    // fmod keeps the dividend's sign, so negative angles are turned once more to land in 0…360.
    // An infinite angle gives NaN here and takes the fallback below.
    double turned = std::fmod(angle, 360.0);
    if (turned < 0)
        turned += 360.0;
    result.angle = ranged(turned, 0, 360, fallback.angle);

    result.patternScale = ranged(patternScale, 0.5, 3, fallback.patternScale);
    result.vignette = ranged(vignette, 0, 1, fallback.vignette);
    result.grain = ranged(grain, 0, 0.6, fallback.grain);
    result.tintOpacity = ranged(tintOpacity, 0, 0.8, fallback.tintOpacity);
    return result;
}

QList<ThemeColor> ThemeAmbient::sanitizedColors(const QList<ThemeColor> &colors)
{
    if (colors.isEmpty())
        return {ThemeColor(1, 1, 1, 1)};
    return colors.first(std::min<qsizetype>(colors.size(), 3));
}

ThemeArt ThemeArt::sanitized() const
{
    ThemeArt result = *this;
    result.subject = artText(subject, u"a calm landscape"_s);
    result.setting = artText(setting, u"open space"_s);
    result.timeOfDay = artText(timeOfDay, u"day"_s);
    result.weather = artText(weather, u"clear"_s);
    result.medium = artText(medium, u"digital painting"_s);
    result.style = artText(style, u"soft light, gentle textures"_s);
    result.iconStyle = artText(iconStyle, u"simple, consistent icons in the same palette"_s);
    result.motifs = cleanedMotifs(motifs);
    result.widgetFrame.reset();
    if (widgetFrame) {
        const QString frame = artText(*widgetFrame);
        if (!frame.isEmpty())
            result.widgetFrame = frame;
    }
    result.requiredText = cleanedRequiredText(requiredText);
    return result;
}

ThemePalette ThemePalette::withContrast(const ThemeColor &backdrop) const
{
    const ThemeColor black;
    const ThemeColor flatBackdrop = backdrop.composited(black);

    // Every colour made here is kept at the precision of its hex text: a palette that differed
    // from its own saved and reloaded form would look changed to everything that compares recipes.
    ThemePalette result = *this;
    result.background = background.composited(black).byteRounded();
    result.textPrimary = textPrimary.withContrast(flatBackdrop);
    result.textSecondary = textSecondary.withContrast(flatBackdrop);

    // Widget panels sit between the backdrop and the text, so a panel close to the text colour
    // is pulled toward the backdrop until primary text reads on it again. The steps are tenths
    // of the way, not byte steps as for text; each candidate is judged as it will be stored,
    // rounded to whole bytes, so the panel kept still reads after a save and a load.
    const ThemeColor pulledTo = flatBackdrop.withAlpha(surface.alpha());
    result.surface = pulledTo.byteRounded();
    // Accumulated, not multiplied: eleven fractions from 0 up to just under 1.
    for (double fraction = 0; fraction < 1.0; fraction += 0.1) {
        const ThemeColor candidate = surface.mixed(pulledTo, fraction).byteRounded();
        const ThemeColor panel = candidate.composited(flatBackdrop);
        const ThemeColor text = result.textPrimary.composited(panel);
        if (contrastRatio(relativeLuminance(text), relativeLuminance(panel)) >= readableContrast) {
            result.surface = candidate;
            break;
        }
    }
    return result;
}

ThemeRecipe RecipeSanitizer::sanitized(const ThemeRecipe &recipe,
                                       const QSet<FontFamily> &availableFamilies)
{
    const ThemeRecipe &standard = ThemeRecipe::defaultRecipe();
    ThemeRecipe result = recipe;

    result.name = textInLimit(recipe.name, ThemeRecipe::nameLength, standard.name);
    result.mood = textInLimit(recipe.mood, ThemeRecipe::moodLength);

    result.typography.label = sanitizeFont(recipe.typography.label, standard.typography.label,
                                           availableFamilies);
    result.typography.widget = sanitizeFont(recipe.typography.widget, standard.typography.widget,
                                            availableFamilies);
    result.typography.clock = sanitizeFont(recipe.typography.clock, standard.typography.clock,
                                           availableFamilies);

    result.icons = recipe.icons.sanitized(standard.icons, recipe.palette.accent);
    result.widget = recipe.widget.sanitized(standard.widget);
    result.wallpaper = recipe.wallpaper.sanitized(standard.wallpaper, recipe.palette.background);
    result.ambient.colors = ThemeAmbient::sanitizedColors(recipe.ambient.colors);

    if (recipe.art)
        result.art = recipe.art->sanitized();

    if (recipe.dock) {
        ThemeDock &dock = *result.dock;
        dock.labelFont = sanitizeFont(recipe.dock->labelFont, standard.typography.label,
                                      availableFamilies);
        if (dock.appIcons)
            dock.appIcons->tintStrength = ranged(dock.appIcons->tintStrength, 0.2, 0.8,
                                                 kFallbackTintStrength);
    }

    // The palette comes last: text has to read on what the sanitised wallpaper will show.
    const ThemeColor backdrop = result.wallpaper.kind == WallpaperKind::KeepCurrent
                                    ? recipe.palette.background
                                    : ThemeColor::average(result.wallpaper.colors);
    result.palette = recipe.palette.withContrast(backdrop);
    return result;
}

} // namespace brivel
