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

namespace brivel {

/// The kind of particle drifting over the wallpaper; None for no particles.
enum class AmbientEffect {
    None,
    Snow,
    Rain,
    Leaves,
    Petals,
    Fireflies,
    Stars,
    Embers,
    Bubbles
};

/// How many particles.
enum class AmbientIntensity {
    Low,
    Medium,
    High
};

template<>
struct EnumRawValues<AmbientEffect>
{
    static constexpr std::array values{std::pair{AmbientEffect::None, "none"},
                                       std::pair{AmbientEffect::Snow, "snow"},
                                       std::pair{AmbientEffect::Rain, "rain"},
                                       std::pair{AmbientEffect::Leaves, "leaves"},
                                       std::pair{AmbientEffect::Petals, "petals"},
                                       std::pair{AmbientEffect::Fireflies, "fireflies"},
                                       std::pair{AmbientEffect::Stars, "stars"},
                                       std::pair{AmbientEffect::Embers, "embers"},
                                       std::pair{AmbientEffect::Bubbles, "bubbles"}};
};

template<>
struct EnumRawValues<AmbientIntensity>
{
    static constexpr std::array values{std::pair{AmbientIntensity::Low, "low"},
                                       std::pair{AmbientIntensity::Medium, "medium"},
                                       std::pair{AmbientIntensity::High, "high"}};
};

/// The ambient part of a world recipe: gentle animated particles over the wallpaper.
/// JSON: {"effect": "fireflies", "intensity": "low", "colors": ["#EBDDBF"]}.
struct ThemeAmbient
{
    AmbientEffect effect = AmbientEffect::None;
    AmbientIntensity intensity = AmbientIntensity::Low;
    QList<ThemeColor> colors; // the model is told 0 to 3; decoding keeps any number

    friend bool operator==(const ThemeAmbient &, const ThemeAmbient &) = default;

    /// All three keys; the colours as hex strings.
    QJsonObject toJson() const;
    /// Strict: all three keys required, unknown raw values and malformed colours fail, a colour
    /// list of any length (also empty) is kept, unknown keys are ignored. Throws DecodingError
    /// naming the field under `path` ("ambient.colors.1").
    static ThemeAmbient fromJson(const QJsonValue &json, const QString &path = {});
    /// The ambient schema node (no description of its own; no item count limits).
    static JSONValue schema();

    /// The colour list brought into range (defined with the other range rules in
    /// RecipeSanitizer.cpp): more than three keeps the first three; an empty list becomes
    /// [opaque white].
    static QList<ThemeColor> sanitizedColors(const QList<ThemeColor> &colors);
};

/// The effect's raw value with its first letter in upper case ("Snow", "Fireflies"; "None").
QString displayName(AmbientEffect effect);

/// Feeds the effect, the intensity's raw string, then the colour list.
size_t qHash(const ThemeAmbient &ambient, size_t seed = 0);

} // namespace brivel
