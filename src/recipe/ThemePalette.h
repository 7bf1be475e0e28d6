// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"
#include "style/ThemeColor.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace brivel {

/// The recipe's nine named colours, the source of every interface colour the desktop layer and
/// the Dock draw. All nine are always present. A default-constructed palette is nine opaque
/// blacks; the world default's values belong to the default recipe.
struct ThemePalette
{
    ThemeColor background;       // dominant wallpaper colour; icon labels sit on it
    ThemeColor surface;          // widget backgrounds
    ThemeColor surfaceSecondary; // secondary panels and the Rare Zida
    ThemeColor textPrimary;      // icon labels and the clock
    ThemeColor textSecondary;    // the date and other secondary text
    ThemeColor accent;           // highlights, neon glow, outlines
    ThemeColor selectionFill;    // fill behind selected desktop icons, usually translucent
    ThemeColor selectionStroke;  // outline of selected desktop icons
    ThemeColor shadow;           // text and icon shadow, usually translucent dark

    friend bool operator==(const ThemePalette &, const ThemePalette &) = default;

    /// All nine keys, each a colour's hex text.
    QJsonObject toJson() const;
    /// Requires all nine keys (a missing or null one fails "<path>.<key>: is missing"; a bad
    /// colour fails with the colour's message at its key); unknown keys are ignored. Throws
    /// DecodingError; "expected an object, …" at `path` for any other JSON type.
    static ThemePalette fromJson(const QJsonValue &json, const QString &path = {});

    /// The palette's object node: nine colour nodes, all required, no description of its own.
    static JSONValue schema();

    /// This palette made readable on `backdrop` (defined with the other range rules in
    /// RecipeSanitizer.cpp). With Pb = `backdrop` flattened onto black:
    /// - `background` flattened onto black (always opaque);
    /// - `textPrimary` and `textSecondary` through `ThemeColor::withContrast` against Pb;
    /// - `surface`: the first of the surface mixed 0, 0.1, 0.2, … (eleven steps, the last just
    ///   under 1) of the way toward Pb, keeping the surface's alpha, on which the new textPrimary
    ///   reads at 4.5:1 or better, both judged flattened onto Pb; Pb with the surface's alpha when
    ///   none does. A surface that already reads is kept unchanged;
    /// - every other colour kept.
    /// The flattened background and each surface candidate are `byteRounded` (a candidate is
    /// judged as rounded), so every colour made here survives being written as hex.
    ThemePalette withContrast(const ThemeColor &backdrop) const;
};

/// Feeds the nine colours in field order.
size_t qHash(const ThemePalette &palette, size_t seed = 0);

} // namespace brivel
