// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"
#include "style/FontFamily.h"
#include "recipe/ThemeAmbient.h"
#include "recipe/ThemeArt.h"
#include "recipe/ThemeDock.h"
#include "recipe/ThemeGrid.h"
#include "recipe/ThemeIcons.h"
#include "recipe/ThemePalette.h"
#include "recipe/ThemeTypography.h"
#include "recipe/ThemeWallpaper.h"
#include "recipe/ThemeWidget.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>

namespace brivel {

/// The complete description of a world's look, apart from its painted images. A plain value with
/// no identity: two recipes with equal fields are the same recipe. Numbers and texts are kept as
/// decoded; bringing them into range is the sanitiser's job, which every path to the engine runs.
struct ThemeRecipe
{
    /// The limits the sanitiser enforces on `name` and `mood`, in user-perceived characters;
    /// the schema tells the model the same numbers.
    static constexpr int nameLength = 40;
    static constexpr int moodLength = 140;

    QString name; // short evocative name of the world
    QString mood; // one sentence describing the mood
    ThemePalette palette;
    ThemeTypography typography;
    ThemeIcons icons;
    ThemeGrid grid;
    ThemeWidget widget;
    ThemeWallpaper wallpaper;
    ThemeAmbient ambient;
    std::optional<ThemeArt> art;   // the art direction the painters follow; may be absent
    std::optional<ThemeDock> dock; // the Dock's design; may be absent

    /// The world used when nothing has been saved yet and the sanitiser's source of fallback
    /// values. Built once on first use (thread-safe) and shared read-only.
    static const ThemeRecipe &defaultRecipe();

    /// Field by field in declaration order. `name` and `mood` compare canonically (NFC), so an
    /// NFD text equals its NFC form; there is no trimming or case folding. Each part compares by
    /// its own equality; `art` and `dock` are equal when both are absent or both equal.
    friend bool operator==(const ThemeRecipe &a, const ThemeRecipe &b);

    /// The keys "name", "mood", "palette", "typography", "icons", "grid", "widget", "wallpaper",
    /// "ambient", then "art" and "dock" only when present (never null). QJsonObject sorts keys.
    QJsonObject toJson() const;
    /// Strict: "name" and "mood" must be strings (kept as they are), the seven parts present
    /// and decoding; "art" and "dock" may be missing or null. Unknown keys are ignored. The first
    /// failure throws DecodingError naming the field's dotted path ("palette.accent").
    static ThemeRecipe fromJson(const QJsonValue &json, const QString &path = {});
    /// `toJson()` as an open JSON value, for laying a merge patch over it.
    JSONValue jsonValue() const;

    /// The schema node of a whole recipe for a language model: eleven properties, every one but
    /// "art" required, no description. The font families offered (in "typography" and "dock")
    /// are exactly `catalog`, in its order, so the schema depends on the machine.
    static JSONValue schema(const QList<FontFamily> &catalog);
};

/// Feeds every field in declaration order (texts in NFC; `art` and `dock` as a presence flag
/// followed by the part), so equal recipes hash alike.
size_t qHash(const ThemeRecipe &recipe, size_t seed = 0);

/// A recipe from a model's tool input (or a patched recipe's JSON), read strictly; throws
/// DecodingError naming the field.
ThemeRecipe decodeThemeRecipe(const JSONValue &input);

} // namespace brivel
