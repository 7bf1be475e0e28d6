// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"
#include "style/RecipeCoding.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace brivel {

/// The widget surface: frosted blur, the palette's surface colour, transparent with an accent
/// border, or dark with a glowing accent.
enum class WidgetMaterial {
    Glass,
    Solid,
    Outline,
    Neon
};

enum class WidgetCornerStyle {
    Sharp,
    Rounded,
    Pill
};

/// The clock's hour cycle; seconds are never shown.
enum class ClockFormat {
    TwelveHour,
    TwentyFourHour
};

/// The material of the painted frame around a widget in worlds with painted art.
enum class WidgetFrameMaterial {
    Glass,
    Wood,
    Stone,
    Parchment,
    Carpet,
    Neon,
    Pixel,
    Bevel,
    Paper,
    Metal
};

template<>
struct EnumRawValues<WidgetMaterial>
{
    static constexpr std::array values{
        std::pair{WidgetMaterial::Glass, "glass"}, std::pair{WidgetMaterial::Solid, "solid"},
        std::pair{WidgetMaterial::Outline, "outline"}, std::pair{WidgetMaterial::Neon, "neon"}};
};

template<>
struct EnumRawValues<WidgetCornerStyle>
{
    static constexpr std::array values{std::pair{WidgetCornerStyle::Sharp, "sharp"},
                                       std::pair{WidgetCornerStyle::Rounded, "rounded"},
                                       std::pair{WidgetCornerStyle::Pill, "pill"}};
};

template<>
struct EnumRawValues<ClockFormat>
{
    static constexpr std::array values{std::pair{ClockFormat::TwelveHour, "twelveHour"},
                                       std::pair{ClockFormat::TwentyFourHour, "twentyFourHour"}};
};

template<>
struct EnumRawValues<WidgetFrameMaterial>
{
    static constexpr std::array values{std::pair{WidgetFrameMaterial::Glass, "glass"},
                                       std::pair{WidgetFrameMaterial::Wood, "wood"},
                                       std::pair{WidgetFrameMaterial::Stone, "stone"},
                                       std::pair{WidgetFrameMaterial::Parchment, "parchment"},
                                       std::pair{WidgetFrameMaterial::Carpet, "carpet"},
                                       std::pair{WidgetFrameMaterial::Neon, "neon"},
                                       std::pair{WidgetFrameMaterial::Pixel, "pixel"},
                                       std::pair{WidgetFrameMaterial::Bevel, "bevel"},
                                       std::pair{WidgetFrameMaterial::Paper, "paper"},
                                       std::pair{WidgetFrameMaterial::Metal, "metal"}};
};

/// The widget part of a recipe: how the desktop widgets (clock, date, calendar, countdown, note,
/// photo) are drawn. Numbers are kept as decoded; bringing them into range is the sanitiser's job.
/// The member initialisers only keep a default-constructed record defined; the default recipe
/// carries its own widget values.
struct ThemeWidget
{
    WidgetMaterial material = WidgetMaterial::Glass;
    WidgetCornerStyle cornerStyle = WidgetCornerStyle::Rounded;
    double borderWidth = 0;  // points; the model is told 0 to 4
    double shadow = 0;       // strength, 0 to 1
    double paddingScale = 1; // multiplier; the model is told 0.6 to 1.8
    ClockFormat clockFormat = ClockFormat::TwentyFourHour;
    bool showDate = true;
    std::optional<WidgetFrameMaterial> frame; // empty = no frame named

    friend bool operator==(const ThemeWidget &, const ThemeWidget &) = default;

    /// Seven keys always; "frame" only when a frame is named.
    QJsonObject toJson() const;
    /// Strict: the seven non-frame keys are required, "frame" may be absent or null; unknown keys
    /// are ignored. Throws DecodingError naming the field ("widget.clockFormat").
    static ThemeWidget fromJson(const QJsonValue &json, const QString &path = {});
    /// The schema node the whole-recipe schema places under "widget".
    static JSONValue schema();

    /// This part brought into range (defined with the other range rules in RecipeSanitizer.cpp):
    /// `borderWidth` into 0…4, `shadow` into 0…1, `paddingScale` into 0.6…1.8, a non-finite value
    /// taking `fallback`'s; every other field kept.
    ThemeWidget sanitized(const ThemeWidget &fallback) const;
};

/// Fields in declaration order, enums by raw value, `frame` as a presence flag then its raw value.
size_t qHash(const ThemeWidget &widget, size_t seed = 0);

} // namespace brivel
