// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"
#include "style/FontCatalog.h"
#include "style/FontFamily.h"
#include "style/RecipeCoding.h"

#include <QFont>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>
#include <cstddef>

namespace brivel {

/// The weight of a recipe font.
enum class ThemeFontWeight {
    Light,
    Regular,
    Medium,
    Semibold,
    Bold,
    Heavy
};

/// The case transform applied to a text before it is drawn.
enum class LetterCase {
    AsIs,
    Uppercase,
    Lowercase
};

template<>
struct EnumRawValues<ThemeFontWeight>
{
    static constexpr std::array values{std::pair{ThemeFontWeight::Light, "light"},
                                       std::pair{ThemeFontWeight::Regular, "regular"},
                                       std::pair{ThemeFontWeight::Medium, "medium"},
                                       std::pair{ThemeFontWeight::Semibold, "semibold"},
                                       std::pair{ThemeFontWeight::Bold, "bold"},
                                       std::pair{ThemeFontWeight::Heavy, "heavy"}};
};

template<>
struct EnumRawValues<LetterCase>
{
    static constexpr std::array values{std::pair{LetterCase::AsIs, "asIs"},
                                       std::pair{LetterCase::Uppercase, "uppercase"},
                                       std::pair{LetterCase::Lowercase, "lowercase"}};
};

/// The font weight of the same name (heavy is ExtraBold, the step below Black).
QFont::Weight fontWeight(ThemeFontWeight weight);

/// How one kind of text is set. JSON: {"family": "Avenir Next", "weight": "medium",
/// "sizeScale": 1, "letterCase": "asIs", "tracking": 0}; the family is written as its name.
struct ThemeFont
{
    FontFamily family = FontFamily::SfPro;
    ThemeFontWeight weight = ThemeFontWeight::Regular;
    double sizeScale = 1; // multiplier of the base size of the text it styles
    LetterCase letterCase = LetterCase::AsIs;
    double tracking = 0; // extra letter spacing in points

    friend bool operator==(const ThemeFont &, const ThemeFont &) = default;

    /// Every key.
    QJsonObject toJson() const;
    /// Strict: all five keys required, a family outside the twenty or an unknown weight or case
    /// fails, unknown keys are ignored. Throws DecodingError naming the field
    /// ("dock.labelFont.weight").
    static ThemeFont fromJson(const QJsonValue &json, const QString &path = {});
    /// The font's schema node; "family" offers exactly `catalog`, in its order.
    static JSONValue schema(const QList<FontFamily> &catalog);

    /// The drawable font at `baseSize` × sizeScale points with this weight, through `catalog`
    /// (a family it does not offer gives the desktop's font). Letter case and tracking are left
    /// to whoever draws the text.
    QFont font(double baseSize, const FontCatalog &catalog) const;
};

/// The typography part of a world recipe: the names under desktop icons, the date line of the
/// desktop widgets and the time of the clock widget.
struct ThemeTypography
{
    ThemeFont label;
    ThemeFont widget;
    ThemeFont clock;

    friend bool operator==(const ThemeTypography &, const ThemeTypography &) = default;

    /// Every key.
    QJsonObject toJson() const;
    /// Strict: "label", "widget" and "clock" required, each a strict font. Throws DecodingError
    /// naming the field ("typography.clock.family").
    static ThemeTypography fromJson(const QJsonValue &json, const QString &path = {});
    /// The typography schema node; each of its three fonts offers exactly `catalog`.
    static JSONValue schema(const QList<FontFamily> &catalog);
};

/// Feed every field in declaration order (enums by raw string, doubles by value), so equal
/// records hash alike.
size_t qHash(const ThemeFont &font, size_t seed = 0);
size_t qHash(const ThemeTypography &typography, size_t seed = 0);

} // namespace brivel
