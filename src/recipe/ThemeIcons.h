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

/// The shape drawn behind each desktop icon; None for no plate.
enum class IconBackplate {
    None,
    Circle,
    RoundedSquare,
    Squircle,
    Glass
};

/// How icons are coloured: Original keeps the apps' own colours, Monochrome tints with the first
/// tint colour, Duotone blends the first and the second.
enum class IconTintMode {
    Original,
    Monochrome,
    Duotone
};

/// Where icon names appear: under the icons, nowhere, or while the pointer is over the icon.
/// Also read by the desktop items and the app-symbol views.
enum class LabelPlacement {
    Below,
    Hidden,
    OnHover
};

template<>
struct EnumRawValues<IconBackplate>
{
    static constexpr std::array values{
        std::pair{IconBackplate::None, "none"}, std::pair{IconBackplate::Circle, "circle"},
        std::pair{IconBackplate::RoundedSquare, "roundedSquare"},
        std::pair{IconBackplate::Squircle, "squircle"}, std::pair{IconBackplate::Glass, "glass"}};
};

template<>
struct EnumRawValues<IconTintMode>
{
    static constexpr std::array values{std::pair{IconTintMode::Original, "original"},
                                       std::pair{IconTintMode::Monochrome, "monochrome"},
                                       std::pair{IconTintMode::Duotone, "duotone"}};
};

template<>
struct EnumRawValues<LabelPlacement>
{
    static constexpr std::array values{std::pair{LabelPlacement::Below, "below"},
                                       std::pair{LabelPlacement::Hidden, "hidden"},
                                       std::pair{LabelPlacement::OnHover, "onHover"}};
};

/// The icons part of a world recipe: how the desktop draws the icons of the Desktop folder.
/// JSON: {"sizeScale": 1.1, "backplate": "squircle", "plateColor": "#FFFFFF33",
/// "tintMode": "duotone", "tintColors": ["#1C1C1E", "#EBDDBF"], "shadow": 0.4,
/// "labelPlacement": "below"}. Numbers are kept as decoded; bringing them into range is the
/// sanitiser's work.
struct ThemeIcons
{
    double sizeScale = 1; // 1 is an icon of 64 points; the model is told 0.6 to 1.6
    IconBackplate backplate = IconBackplate::None;
    ThemeColor plateColor;
    IconTintMode tintMode = IconTintMode::Original;
    QList<ThemeColor> tintColors; // [0] for monochrome, [0] and [1] for duotone; order matters
    double shadow = 0;            // shadow strength, 0 (none) to 1
    LabelPlacement labelPlacement = LabelPlacement::Below;

    friend bool operator==(const ThemeIcons &, const ThemeIcons &) = default;

    /// Every key; colours as hex strings.
    QJsonObject toJson() const;
    /// Strict: every key required with its JSON type, unknown raw values and malformed colours
    /// fail, a tint list of any length (also empty, whatever the mode) is kept, unknown keys are
    /// ignored. Throws DecodingError naming the field under `path` ("icons.tintColors[1]").
    static ThemeIcons fromJson(const QJsonValue &json, const QString &path = {});
    /// The icons schema node (no description of its own). The size range in the "sizeScale"
    /// description is written in the current locale.
    static JSONValue schema();

    /// This part brought into range (defined with the other range rules in RecipeSanitizer.cpp):
    /// `sizeScale` into 0.6…1.6 and `shadow` into 0…1, a non-finite value taking `fallback`'s;
    /// `tintColors` cut to two, then filled to as many as the mode uses (none, one for monochrome,
    /// two for duotone): `accent` into an empty list, else the last colour lightened halfway
    /// toward white, alpha included. A longer list than the mode uses is kept (up to two).
    /// Every other field is kept.
    ThemeIcons sanitized(const ThemeIcons &fallback, const ThemeColor &accent) const;
};

/// Feeds every field in declaration order (enums as raw strings, a colour as its four
/// components, the tint list as its length then its colours); equal records hash alike.
size_t qHash(const ThemeIcons &icons, size_t seed = 0);

} // namespace brivel
