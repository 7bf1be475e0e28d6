// SPDX-License-Identifier: MIT
#include "engine/history/ThemeHistoryEntry.h"

#include "recipe/RecipeCoding.h"

#include <QRegularExpression>
#include <QTimeZone>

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
                     {historyCreatedAtKey, formatDate(createdAt)}};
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
    const std::optional<QDateTime> date = parseDate(dateText);
    if (!date)
        RecipeJson::fail(datePath, QStringLiteral("\u201C%1\u201D is not a date like "
                                                  "2026-01-02T03:04:05Z").arg(dateText));
    entry.createdAt = *date;
    entry.recipe = ThemeRecipe::fromJson(RecipeJson::required(object, historyRecipeKey, path),
                                         RecipeJson::joined(path, historyRecipeKey));
    entry.wish = optionalHistoryText(object, historyWishKey, path);
    entry.artID = optionalHistoryText(object, historyArtIDKey, path);
    return entry;
}

QString ThemeHistoryEntry::formatDate(const QDateTime &date)
{
    // Whole seconds: the file keeps no fraction, and ISODate would otherwise drop it silently
    // only for some values.
    const QDateTime utc = date.toUTC();
    return utc.addMSecs(-utc.time().msec()).toString(Qt::ISODate);
}

std::optional<QDateTime> ThemeHistoryEntry::parseDate(const QString &text)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    // The round trip turns away what the parser bends into another moment, such as "24:00:00".
    if (!date.isValid() || formatDate(date) != text)
        return std::nullopt;
    return date.toUTC();
}

} // namespace brivel
