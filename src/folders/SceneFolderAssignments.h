// SPDX-License-Identifier: MIT
#pragma once

#include "folders/SceneFolderPlacement.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace brivel {

struct DesktopItem;

/// Which of a world's paintings (slots 0 … count − 1) each desktop folder shows, kept stable from
/// one look to the next: a folder keeps its slot while it is valid and free, a new folder gets the
/// slot that has gone longest unseen. Stored per world as "assignments.json":
/// {"entries": {"<item key>": {"index": i, "lastUsed": n}, …}, "clock": n}. A plain value.
struct SceneFolderAssignments
{
    struct Entry
    {
        qint64 index = 0;    // painting slot
        qint64 lastUsed = 0; // clock of the assignment that last gave or confirmed it

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    /// At most this many entries are kept; the least recently used go first.
    static constexpr int maximumEntries = 500;

    QMap<QString, Entry> entries; // item key → entry
    qint64 clock = 0;             // grows by exactly 1 per assignment

    friend bool operator==(const SceneFolderAssignments &,
                           const SceneFolderAssignments &) = default;

    /// The item's assignment key: "<volume UUID>:<file identifier in decimal>" when it has an
    /// identity (stable across renames and moves), otherwise "name:" and its file name. Pure; any
    /// thread.
    static QString key(const DesktopItem &item);

    /// The assignments after giving `placements` paintings out of `count` slots, `reserved` slots
    /// held back. Placements with a grid slot go first (column, row, key), then the rest by key.
    /// Unchanged when `count` is below 1. Folders beyond the free slots get nothing this time and
    /// keep their old, unstamped entry.
    SceneFolderAssignments assign(const QList<SceneFolderPlacement> &placements, int count,
                                  const QSet<int> &reserved) const;
    /// The placements, in the given order, whose entry is missing or not stamped with `now`.
    QList<SceneFolderPlacement> unassigned(const QList<SceneFolderPlacement> &placements,
                                           qint64 now) const;
    /// For each slot below `count`, the largest `lastUsed` of the entries holding it; 0 for none.
    static QList<qint64> lastUsedBySlot(const QMap<QString, Entry> &entries, int count);
    /// `entries` cut down to `maximumEntries` by dropping the least recently used.
    static QMap<QString, Entry> pruned(QMap<QString, Entry> entries);

    QJsonObject toJson() const;
    /// None unless "entries" and "clock" are present and every entry has integer "index" and
    /// "lastUsed". Entries with a negative index are dropped: nothing writes them.
    static std::optional<SceneFolderAssignments> fromJson(const QJsonValue &json);
};

} // namespace brivel
