// SPDX-License-Identifier: MIT
#include "look/history/ThemeHistory.h"

#include "style/RecipeCoding.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace brivel {

namespace {

const QLatin1String historyVersionKey("version");
const QLatin1String historyEntriesKey("entries");
const QLatin1String historyCurrentIndexKey("currentIndex");

qint64 historyInteger(const QJsonObject &object, const QString &key)
{
    const double number = RecipeJson::numberAt(object, key, {});
    // 2^63 itself is out of range, and a double cannot hold 2^63 - 1.
    constexpr double limit = 9223372036854775808.0;
    if (std::trunc(number) != number || number < -limit || number >= limit)
        RecipeJson::fail(key, QStringLiteral("%1 is not an integer").arg(number));
    return static_cast<qint64>(number);
}

} // namespace

ThemeHistory ThemeHistory::starting(const ThemeRecipe &recipe, const QDateTime &createdAt)
{
    ThemeHistory history;
    history.entries.append(ThemeHistoryEntry{recipe, std::nullopt, createdAt, std::nullopt});
    return history;
}

bool ThemeHistory::isConsistent() const
{
    return version == formatVersion && !entries.isEmpty() && currentIndex >= 0
           && currentIndex < entries.size();
}

const ThemeHistoryEntry &ThemeHistory::currentEntry() const
{
    Q_ASSERT(isConsistent());
    return entries.at(currentIndex);
}

ThemeHistoryEntry &ThemeHistory::currentEntry()
{
    Q_ASSERT(isConsistent());
    return entries[currentIndex];
}

void ThemeHistory::push(const ThemeRecipe &recipe, const std::optional<QString> &wish,
                        const QDateTime &date)
{
    if (currentIndex + 1 < entries.size())
        entries.resize(currentIndex + 1);
    const bool full = entries.size() >= maximumEntries;
    entries.append(ThemeHistoryEntry{recipe, wish, date, std::nullopt});
    // The starting world stays for ever; the oldest world after it makes room.
    if (full)
        entries.removeAt(1);
    currentIndex = entries.size() - 1;
}

std::optional<ThemeRecipe> ThemeHistory::stepForward()
{
    if (currentIndex >= entries.size() - 1)
        return std::nullopt;
    ++currentIndex;
    return entries.at(currentIndex).recipe;
}

std::optional<ThemeRecipe> ThemeHistory::stepBack()
{
    if (currentIndex < 1)
        return std::nullopt;
    --currentIndex;
    return entries.at(currentIndex).recipe;
}

bool ThemeHistory::resetToFirst(const std::optional<QString> &wish, const QDateTime &date)
{
    if (currentRecipe() == entries.constFirst().recipe)
        return false;
    const ThemeRecipe first = entries.constFirst().recipe;
    push(first, wish, date);
    return true;
}

void ThemeHistory::replaceCurrentDock(const std::optional<ThemeDock> &dock)
{
    currentEntry().recipe.dock = dock;
}

QJsonObject ThemeHistory::toJson() const
{
    QJsonArray list;
    for (const ThemeHistoryEntry &entry : entries)
        list.append(entry.toJson());
    return QJsonObject{{historyVersionKey, version},
                       {historyEntriesKey, list},
                       {historyCurrentIndexKey, currentIndex}};
}

ThemeHistory ThemeHistory::fromJson(const QJsonValue &json)
{
    const QJsonObject object = RecipeJson::object(json, {});
    ThemeHistory history;
    history.version = historyInteger(object, historyVersionKey);
    history.currentIndex = historyInteger(object, historyCurrentIndexKey);
    const QJsonValue list = RecipeJson::required(object, historyEntriesKey, {});
    if (!list.isArray())
        RecipeJson::fail(historyEntriesKey, QStringLiteral("is not an array"));
    const QJsonArray array = list.toArray();
    history.entries.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        history.entries.append(
            ThemeHistoryEntry::fromJson(array.at(i), QStringLiteral("entries[%1]").arg(i)));
    return history;
}

} // namespace brivel
