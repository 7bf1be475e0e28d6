// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeRecipe.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace brivel {

/// One world the user has had: its recipe, the wish that made it, when it was pushed and, once
/// art has been shown for it, the identifier of its painting in the art cache. Only `artID`
/// changes after the entry exists.
struct ThemeHistoryEntry
{
    ThemeRecipe recipe;
    std::optional<QString> wish;  // absent for the starting world and worlds pushed without one
    QDateTime createdAt;          // must be valid; stored to the whole second in UTC
    std::optional<QString> artID; // ThemeArtwork::id of the painting last shown for it

    /// All four fields; the recipe by its own equality, dates to the millisecond.
    friend bool operator==(const ThemeHistoryEntry &, const ThemeHistoryEntry &) = default;

    /// "createdAt" (`YYYY-MM-DDTHH:MM:SSZ`), "recipe", and "wish" / "artID" only when present.
    QJsonObject toJson() const;
    /// Strict: "recipe" and "createdAt" required, "createdAt" exactly `YYYY-MM-DDTHH:MM:SSZ` and
    /// a real moment; "wish" and "artID" strings, missing or null for absent. The first failure
    /// throws DecodingError naming the field under `path`.
    static ThemeHistoryEntry fromJson(const QJsonValue &json, const QString &path = {});
};

} // namespace brivel
