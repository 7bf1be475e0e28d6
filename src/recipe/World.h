// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeRecipe.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace brivel {

/// Content marks of a saved world's art. Worlds recorded here carry both as false.
struct WorldFlags
{
    bool containsBrandAssets = false;
    bool containsPersonalLikeness = false;

    friend bool operator==(const WorldFlags &, const WorldFlags &) = default;
};

/// One saved world of My Worlds, stored as its folder's "world.json". `id` names that folder, so
/// it comes from files (downloads, older versions) and must be checked with
/// SafePath::isSafeComponent before it names a path; the store does.
struct World
{
    static constexpr qint64 formatVersion = 1;

    qint64 version = formatVersion;
    QString id;       // a new world's is an upper-case UUID without braces
    QString recipeID; // computeRecipeID of the recipe when recorded
    QString name;
    std::optional<QString> wish;
    QDateTime createdAt;  // UTC, whole seconds
    QDateTime lastUsedAt; // drives every most-recent-first order
    bool isFavorite = false;
    ThemeRecipe recipe;
    std::optional<QString> artID; // absent: made before painted art
    WorldFlags flags;
    std::optional<QString> starterSlug; // set only for starter (featured) worlds

    friend bool operator==(const World &, const World &) = default;

    /// 64 lowercase hex digits: SHA-256 of the recipe's canonical JSON without its dock part, so
    /// a world keeps its identifier when its Dock is redesigned. A number JSON cannot carry (NaN,
    /// infinity) is written as null. Pure, never fails.
    static QString computeRecipeID(const ThemeRecipe &recipe);

    /// True when the recipe has no art direction: a colours-and-patterns-only world.
    bool isColorsOnly() const { return !recipe.art.has_value(); }

    /// The "world.json" object: dates like "2025-01-02T03:04:05Z"; "wish", "artID" and
    /// "starterSlug" only when present.
    QJsonObject toJson() const;
    /// Strict: every required key present with its JSON type, dates as above, an integral
    /// "version" (any value: the store checks it). Absent or null optional keys give none; unknown
    /// keys are ignored. Throws DecodingError naming the field.
    static World fromJson(const QJsonValue &json);
};

} // namespace brivel
