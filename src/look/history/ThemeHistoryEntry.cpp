// SPDX-License-Identifier: MIT
#include "look/history/ThemeHistoryEntry.h"

#include "foundation/InternetDate.h"
#include "style/RecipeCoding.h"

namespace brivel {

namespace {

const QLatin1String historyRecipeKey("recipe");
const QLatin1String historyWishKey("wish");
const QLatin1String historyCreatedAtKey("createdAt");
const QLatin1String historyArtIDKey("artID");

std::optional<QString> optionalHistoryText(const QJsonObject &object, const QString &key,
                                           const QString &path)
{
    const std::optional<QJsonValue> value = RecipeJson::optional(object, key);
    if (!value)
        return std::nullopt;
    return RecipeJson::string(*value, RecipeJson::joined(path, key));
}

} // namespace

QJsonObject ThemeHistoryEntry::toJson() const
{
    QJsonObject json{{historyRecipeKey, recipe.toJson()},
                     {historyCreatedAtKey, formatInternetDate(createdAt)}};
    if (wish)
        json.insert(historyWishKey, *wish);
    if (artID)
        json.insert(historyArtIDKey, *artID);
    return json;
}

ThemeHistoryEntry ThemeHistoryEntry::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    ThemeHistoryEntry entry;
    const QString datePath = RecipeJson::joined(path, historyCreatedAtKey);
    const QString dateText = RecipeJson::stringAt(object, historyCreatedAtKey, path);
    const std::optional<QDateTime> date = parseInternetDate(dateText);
    if (!date)
        RecipeJson::fail(datePath, QStringLiteral("\u201C%1\u201D is not a date like "
                                                  "2026-01-02T03:04:05Z")
                                       .arg(dateText));
    entry.createdAt = *date;
    entry.recipe = ThemeRecipe::fromJson(RecipeJson::required(object, historyRecipeKey, path),
                                         RecipeJson::joined(path, historyRecipeKey));
    entry.wish = optionalHistoryText(object, historyWishKey, path);
    entry.artID = optionalHistoryText(object, historyArtIDKey, path);
    return entry;
}

} // namespace brivel
