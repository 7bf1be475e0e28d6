// SPDX-License-Identifier: MIT
#pragma once

#include "style/FontFamily.h"
#include "recipe/ThemeTypography.h"

#include <QSet>
#include <QString>

namespace brivel {

struct ThemeRecipe;

/// Bringing a decoded recipe into range, so the engine, the style mappers and the painters can use
/// it without checks of their own. Decoding only checks the JSON shape; every path that hands a
/// recipe to the engine runs `sanitized` first. Nothing here fails, throws or logs: every bad value
/// is replaced by a usable one, most often the same field of `ThemeRecipe::defaultRecipe()`.
/// Pure and thread-safe.
///
/// The steps for single parts are operations of the parts themselves (`ThemeIcons::sanitized`,
/// `ThemeWidget::sanitized`, `ThemeWallpaper::sanitized`, `ThemeAmbient::sanitizedColors`,
/// `ThemeArt::sanitized`, `ThemePalette::withContrast`); they are defined in RecipeSanitizer.cpp
/// so that every range of the recipe is read in one place.
namespace RecipeSanitizer {

/// The range rule for one number: a value that is not finite (NaN, ±infinity) becomes
/// `fallback`; at or below `lo` becomes `lo` (so -0 becomes +0 when `lo` is 0); above `hi`
/// becomes `hi`; anything else is kept.
double numberInRange(double value, double lo, double hi, double fallback);

/// The UTF-16 code units a text limited to n user-perceived characters may keep: n times this.
/// Ample for any real text (a family emoji is 11 units), while a character carrying thousands of
/// combining marks cannot make a short name huge to store and slow to lay out.
inline constexpr qsizetype codeUnitsPerCharacter = 8;

/// The length rule for one text: whitespace and newlines trimmed from both ends, cut to the
/// first `limit` user-perceived characters and at most `limit` × `codeUnitsPerCharacter` code
/// units (an emoji or an accented letter is never split), then trimmed again; an empty result
/// becomes `fallback`. Leading blanks never cost length, since the cut comes after the first
/// trim; applying the rule twice gives the same text. The text is not otherwise normalised.
QString textInLimit(const QString &text, qsizetype limit, const QString &fallback = {});

/// One recipe font against the font of the same slot in the default recipe:
/// - `family` kept when `availableFamilies` has it, else `fallback.family` when it has that,
///   else "SF Pro";
/// - `sizeScale` into 0.75…1.5 and `tracking` into -1…6, a non-finite value taking the
///   fallback's;
/// - `weight` and `letterCase` kept.
ThemeFont sanitizeFont(const ThemeFont &font, const ThemeFont &fallback,
                       const QSet<FontFamily> &availableFamilies);

/// A copy of `recipe` that the rest of the program can use unchecked; `recipe` is not changed.
/// `availableFamilies` is the set of families this machine can draw (`FontCatalog::availableSet`).
/// - `name`: `textInLimit` to 40 characters, "Brivel Default" when empty; `mood`: `textInLimit`
///   to 140 characters, may be empty.
/// - the three typography fonts, and a present Dock's label font, through `sanitizeFont` against
///   the default's font of the same slot (the Dock's against the default's label font);
/// - `icons`, `widget`, `wallpaper`, the ambient colours and a present `art` through their parts'
///   own sanitising; `grid` and the ambient effect and intensity kept;
/// - a present Dock's `appIcons.tintStrength` into 0.2…0.8 (0.45 when not finite); every other
///   Dock field kept. An absent `art` or `dock` stays absent;
/// - last, the palette made readable (`ThemePalette::withContrast`) on the backdrop the world will
///   show: the input background when the sanitised wallpaper keeps the user's own, else the
///   average of the sanitised wallpaper's colours.
ThemeRecipe sanitized(const ThemeRecipe &recipe, const QSet<FontFamily> &availableFamilies);

} // namespace RecipeSanitizer
} // namespace brivel
