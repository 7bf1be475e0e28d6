// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"
#include "style/RecipeCoding.h"
#include "style/ThemeColor.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>
#include <utility>

namespace brivel {

/// What a wallpaper drawn without painting shows: the user's own wallpaper (optionally tinted),
/// the first colour, a linear, radial or mesh gradient of the colours, or the first colour as
/// background under a pattern in `patternColor`.
enum class WallpaperKind {
    KeepCurrent,
    Solid,
    LinearGradient,
    RadialGradient,
    MeshGradient,
    Pattern
};

/// The repeating pattern drawn over the background of any kind, KeepCurrent included (over the
/// user's own wallpaper); None draws nothing.
enum class WallpaperPattern {
    None,
    Dots,
    Grid,
    Stripes,
    Checker,
    Stars,
    Noise,
    Waves,
    PixelGrid
};

template<>
struct EnumRawValues<WallpaperKind>
{
    static constexpr std::array values{std::pair{WallpaperKind::KeepCurrent, "keepCurrent"},
                                       std::pair{WallpaperKind::Solid, "solid"},
                                       std::pair{WallpaperKind::LinearGradient, "linearGradient"},
                                       std::pair{WallpaperKind::RadialGradient, "radialGradient"},
                                       std::pair{WallpaperKind::MeshGradient, "meshGradient"},
                                       std::pair{WallpaperKind::Pattern, "pattern"}};
};

template<>
struct EnumRawValues<WallpaperPattern>
{
    static constexpr std::array values{std::pair{WallpaperPattern::None, "none"},
                                       std::pair{WallpaperPattern::Dots, "dots"},
                                       std::pair{WallpaperPattern::Grid, "grid"},
                                       std::pair{WallpaperPattern::Stripes, "stripes"},
                                       std::pair{WallpaperPattern::Checker, "checker"},
                                       std::pair{WallpaperPattern::Stars, "stars"},
                                       std::pair{WallpaperPattern::Noise, "noise"},
                                       std::pair{WallpaperPattern::Waves, "waves"},
                                       std::pair{WallpaperPattern::PixelGrid, "pixelGrid"}};
};

/// The wallpaper part of a recipe: a wallpaper the world engine can draw without painting. The
/// engine's image cache keys on the whole record, so equality and qHash cover every field.
/// Numbers and the colour count are kept as decoded; bringing them into range is the sanitiser's
/// job. The member initialisers only keep a default-constructed record defined; the default
/// recipe carries its own wallpaper.
struct ThemeWallpaper
{
    WallpaperKind kind = WallpaperKind::KeepCurrent;
    QList<ThemeColor> colors; // the model is asked for 1 to 4; any count decodes
    double angle = 0;         // linear gradient, degrees: 0 = top to bottom, 90 = left to right
    WallpaperPattern pattern = WallpaperPattern::None;
    ThemeColor patternColor;
    double patternScale = 1; // the model is told 0.5 to 3
    double vignette = 0;     // edge darkening, 0 to 1
    double grain = 0;        // film grain; the model is told 0 to 0.6
    ThemeColor tintColor;
    double tintOpacity = 0; // the model is told 0 to 0.8; 0 = no tint

    friend bool operator==(const ThemeWallpaper &, const ThemeWallpaper &) = default;

    /// Every key; colours as their hex strings.
    QJsonObject toJson() const;
    /// Strict: all ten keys required (no defaults), unknown raw values and malformed colours fail,
    /// unknown keys are ignored. Throws DecodingError naming the field ("wallpaper.colors[1]").
    static ThemeWallpaper fromJson(const QJsonValue &json, const QString &path = {});
    /// The schema node the whole-recipe schema places under "wallpaper" (no description of its
    /// own).
    static JSONValue schema();

    /// This part brought into range (defined with the other range rules in RecipeSanitizer.cpp):
    /// - kind Pattern with pattern None becomes Solid; every other kind is kept;
    /// - `colors` cut to four; an empty list becomes [`background`];
    /// - `angle` reduced modulo 360 into 0…360 (-90 → 270, 725 → 5, ±infinity or NaN → the
    ///   fallback's);
    /// - `patternScale` into 0.5…3, `vignette` into 0…1, `grain` into 0…0.6, `tintOpacity` into
    ///   0…0.8, a non-finite value taking `fallback`'s;
    /// - `pattern`, `patternColor` and `tintColor` kept.
    ThemeWallpaper sanitized(const ThemeWallpaper &fallback, const ThemeColor &background) const;
};

/// Every field in declaration order: enums by raw value, the colour list as its length then each
/// colour's four components, each other colour's four components.
size_t qHash(const ThemeWallpaper &wallpaper, size_t seed = 0);

} // namespace brivel
