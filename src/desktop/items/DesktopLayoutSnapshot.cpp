// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopLayoutSnapshot.h"

#include "desktop/items/DesktopGridLayout.h"

#include <QSet>

#include <algorithm>

namespace brivel {

namespace {

QString layoutEntryKey(const char *key)
{
    return QString::fromLatin1(key);
}

// The order saved layouts keep: column by column, top to bottom, equal slots by name.
bool slotThenNameBefore(const std::pair<QString, GridSlot> &a,
                        const std::pair<QString, GridSlot> &b)
{
    if (a.second != b.second)
        return a.second < b.second;
    return a.first < b.first;
}

QList<std::pair<QString, GridSlot>> sortedBySlot(const DesktopLayoutSnapshot::SlotMap &slots)
{
    QList<std::pair<QString, GridSlot>> pairs;
    pairs.reserve(slots.size());
    for (auto it = slots.cbegin(); it != slots.cend(); ++it)
        pairs.append({it.key(), it.value()});
    std::sort(pairs.begin(), pairs.end(), slotThenNameBefore);
    return pairs;
}

// Gives the names, in order, the grid's free slots in fill order; names beyond them get none.
DesktopLayoutSnapshot::SlotMap packedIntoFreeSlots(const QStringList &names,
                                                   const DesktopGridLayout &grid)
{
    const QList<GridSlot> free = grid.freeSlots();
    DesktopLayoutSnapshot::SlotMap packed;
    for (qsizetype i = 0; i < names.size() && i < free.size(); ++i)
        packed.insert(names[i], free[i]);
    return packed;
}

} // namespace

QJsonObject DesktopLayoutEntry::toJson() const
{
    QJsonObject json{{layoutEntryKey("name"), name}, {layoutEntryKey("slot"), slot.toJson()}};
    if (identity)
        json.insert(layoutEntryKey("identity"), identity->toJson());
    return json;
}

std::optional<DesktopLayoutEntry> DesktopLayoutEntry::fromJson(const QJsonValue &json,
                                                               QString *problem)
{
    const auto fail = [problem](const char *why) -> std::optional<DesktopLayoutEntry> {
        if (problem)
            *problem = QString::fromLatin1(why);
        return std::nullopt;
    };
    if (!json.isObject())
        return fail("an entry is not an object");
    const QJsonObject object = json.toObject();
    const QJsonValue name = object.value(layoutEntryKey("name"));
    if (!name.isString())
        return fail("an entry has no name");
    const std::optional<GridSlot> slot = GridSlot::fromJson(object.value(layoutEntryKey("slot")));
    if (!slot)
        return fail("an entry has no valid slot");
    DesktopLayoutEntry entry{name.toString(), std::nullopt, *slot};
    // A null identity reads as none, as an absent one does.
    if (const QJsonValue identity = object.value(layoutEntryKey("identity"));
        !identity.isUndefined() && !identity.isNull()) {
        entry.identity = FileIdentity::fromJson(identity);
        if (!entry.identity)
            return fail("an entry has a malformed identity");
    }
    return entry;
}

DesktopLayoutSnapshot::SlotMap
DesktopLayoutSnapshot::matchedSlots(const QList<DesktopLayoutEntry> &entries,
                                    const QList<DesktopItem> &items)
{
    QHash<FileIdentity, QString> nameOfIdentity;
    QSet<QString> names;
    for (const DesktopItem &item : items) {
        names.insert(item.name);
        if (item.identity && !nameOfIdentity.contains(*item.identity))
            nameOfIdentity.insert(*item.identity, item.name);
    }
    SlotMap result;
    QList<const DesktopLayoutEntry *> unresolved;
    for (const DesktopLayoutEntry &entry : entries) {
        const auto byIdentity = entry.identity ? nameOfIdentity.constFind(*entry.identity)
                                               : nameOfIdentity.cend();
        if (byIdentity != nameOfIdentity.cend() && !result.contains(*byIdentity))
            result.insert(*byIdentity, entry.slot);
        else
            unresolved.append(&entry);
    }
    // Claims by name come after every claim by identity.
    for (const DesktopLayoutEntry *entry : std::as_const(unresolved)) {
        if (names.contains(entry->name) && !result.contains(entry->name))
            result.insert(entry->name, entry->slot);
    }
    return result;
}

DesktopLayoutSnapshot::SlotMap
DesktopLayoutSnapshot::resolvedSlots(const DesktopLayoutSnapshot &snapshot,
                                     const QList<DesktopItem> &items, const DesktopGridLayout &grid,
                                     const SlotMap &given)
{
    SlotMap matched = matchedSlots(snapshot.entries, items);
    const bool madeForThisGrid = snapshot.signature && *snapshot.signature == grid.signature();
    SlotMap resolved;
    if (madeForThisGrid) {
        // Items whose cell is now covered or outside take free cells like new items.
        matched.removeIf([&grid](const auto &pair) { return !grid.isUsable(pair.value()); });
        resolved = matched;
    }
    if (given.isEmpty() && (madeForThisGrid || matched.isEmpty()))
        return resolved;
    // Where an icon was shown it stays while its cell still fits: the Dock coming or going, or
    // another world's grid, moves only the icons that no longer fit.
    QSet<GridSlot> taken;
    for (const GridSlot &slot : std::as_const(resolved))
        taken.insert(slot);
    for (const DesktopItem &item : items) {
        const auto place = given.constFind(item.name);
        if (place == given.cend() || resolved.contains(item.name) || taken.contains(*place)
            || !grid.isUsable(*place))
            continue;
        resolved.insert(item.name, *place);
        taken.insert(*place);
    }
    if (madeForThisGrid)
        return resolved;
    // Made for another grid: the saved order survives, packed from the new grid's first cell.
    QStringList order;
    for (const auto &pair : sortedBySlot(matched)) {
        if (!resolved.contains(pair.first))
            order.append(pair.first);
    }
    qsizetype next = 0;
    const QList<GridSlot> free = grid.freeSlots();
    for (const QString &name : std::as_const(order)) {
        while (next < free.size() && taken.contains(free[next]))
            ++next;
        if (next == free.size())
            break;
        resolved.insert(name, free[next]);
        taken.insert(free[next++]);
    }
    return resolved;
}

QList<DesktopLayoutEntry> DesktopLayoutSnapshot::makeEntries(const SlotMap &slots,
                                                             const QList<DesktopItem> &items)
{
    QHash<QString, std::optional<FileIdentity>> identityOfName;
    for (const DesktopItem &item : items) {
        if (!identityOfName.contains(item.name))
            identityOfName.insert(item.name, item.identity);
    }
    QList<DesktopLayoutEntry> entries;
    entries.reserve(slots.size());
    for (const auto &[name, slot] : sortedBySlot(slots))
        entries.append({name, identityOfName.value(name), slot});
    return entries;
}

DesktopLayoutSnapshot::SlotMap
DesktopLayoutSnapshot::cleanedUpSlots(const SlotMap &slots, const QList<DesktopItem> &items,
                                      const DesktopGridLayout &grid)
{
    SlotMap placed;
    QStringList unplaced;
    for (const DesktopItem &item : items) {
        if (const auto it = slots.constFind(item.name); it != slots.cend())
            placed.insert(item.name, *it);
        else
            unplaced.append(item.name);
    }
    QStringList order;
    for (const auto &pair : sortedBySlot(placed))
        order.append(pair.first);
    order.append(unplaced);
    return packedIntoFreeSlots(order, grid);
}

} // namespace brivel
