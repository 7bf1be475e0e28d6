// SPDX-License-Identifier: MIT
#include "folders/SceneFolderAssignments.h"

#include "userfiles/DesktopItem.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace brivel {
namespace {

bool placementComesFirst(const SceneFolderPlacement &a, const SceneFolderPlacement &b)
{
    if (a.slot.has_value() != b.slot.has_value())
        return a.slot.has_value();
    if (a.slot && *a.slot != *b.slot)
        return *a.slot < *b.slot;
    return a.key < b.key;
}

std::optional<qint64> assignmentInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || std::abs(number) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

QString SceneFolderAssignments::key(const DesktopItem &item)
{
    return item.stableKey();
}

SceneFolderAssignments SceneFolderAssignments::assign(const QList<SceneFolderPlacement> &placements,
                                                      int count, const QSet<int> &reserved) const
{
    if (count < 1)
        return *this;
    qint64 now = std::max<qint64>(clock, 0);
    for (const Entry &entry : entries)
        now = std::max(now, entry.lastUsed);
    ++now;

    QList<SceneFolderPlacement> sorted = placements;
    std::sort(sorted.begin(), sorted.end(), placementComesFirst);

    SceneFolderAssignments next = *this;
    QSet<qint64> taken;
    for (int slot : reserved)
        taken.insert(slot);
    QSet<QString> kept;
    for (const SceneFolderPlacement &placement : sorted) {
        const auto found = next.entries.constFind(placement.key);
        if (found == next.entries.cend())
            continue;
        const qint64 index = found->index;
        if (index < 0 || index >= count || taken.contains(index))
            continue;
        next.entries.insert(placement.key, Entry{index, now});
        taken.insert(index);
        kept.insert(placement.key);
    }

    // Recency is judged over every entry, departed folders included, so a slot a removed
    // folder showed lately is not handed straight to a new one.
    const QList<qint64> recency = lastUsedBySlot(next.entries, count);
    QList<int> free;
    for (int slot = 0; slot < count; ++slot) {
        if (!taken.contains(slot))
            free.append(slot);
    }
    std::stable_sort(free.begin(), free.end(),
                     [&](int a, int b) { return recency.at(a) < recency.at(b); });

    qsizetype nextFree = 0;
    for (const SceneFolderPlacement &placement : sorted) {
        if (kept.contains(placement.key))
            continue;
        if (nextFree >= free.size())
            break;
        next.entries.insert(placement.key, Entry{free.at(nextFree++), now});
    }
    next.clock = now;
    next.entries = pruned(std::move(next.entries));
    return next;
}

QList<SceneFolderPlacement>
SceneFolderAssignments::unassigned(const QList<SceneFolderPlacement> &placements, qint64 now) const
{
    QList<SceneFolderPlacement> result;
    for (const SceneFolderPlacement &placement : placements) {
        const auto found = entries.constFind(placement.key);
        if (found == entries.cend() || found->lastUsed != now)
            result.append(placement);
    }
    return result;
}

QList<qint64> SceneFolderAssignments::lastUsedBySlot(const QMap<QString, Entry> &entries, int count)
{
    QList<qint64> result(std::max(count, 0), 0);
    for (const Entry &entry : entries) {
        if (entry.index >= 0 && entry.index < count)
            result[entry.index] = std::max(result.at(entry.index), entry.lastUsed);
    }
    return result;
}

QMap<QString, SceneFolderAssignments::Entry>
SceneFolderAssignments::pruned(QMap<QString, Entry> entries)
{
    if (entries.size() <= maximumEntries)
        return entries;
    QList<QPair<qint64, QString>> byAge;
    byAge.reserve(entries.size());
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        byAge.append({it->lastUsed, it.key()});
    std::sort(byAge.begin(), byAge.end());
    const qsizetype excess = entries.size() - maximumEntries;
    for (qsizetype i = 0; i < excess; ++i)
        entries.remove(byAge.at(i).second);
    return entries;
}

QJsonObject SceneFolderAssignments::toJson() const
{
    QJsonObject list;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        list.insert(it.key(), QJsonObject{{QStringLiteral("index"), it->index},
                                          {QStringLiteral("lastUsed"), it->lastUsed}});
    }
    return QJsonObject{{QStringLiteral("entries"), list}, {QStringLiteral("clock"), clock}};
}

std::optional<SceneFolderAssignments> SceneFolderAssignments::fromJson(const QJsonValue &json)
{
    const QJsonObject object = json.toObject();
    const QJsonValue list = object.value(QStringLiteral("entries"));
    const std::optional<qint64> clock = assignmentInteger(object.value(QStringLiteral("clock")));
    if (!list.isObject() || !clock)
        return std::nullopt;
    SceneFolderAssignments result;
    result.clock = *clock;
    const QJsonObject entries = list.toObject();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const std::optional<qint64> index = assignmentInteger(entry.value(QStringLiteral("index")));
        const std::optional<qint64> lastUsed = assignmentInteger(
            entry.value(QStringLiteral("lastUsed")));
        if (!it.value().isObject() || !index || !lastUsed)
            return std::nullopt;
        if (*index >= 0)
            result.entries.insert(it.key(), Entry{*index, *lastUsed});
    }
    return result;
}

} // namespace brivel
