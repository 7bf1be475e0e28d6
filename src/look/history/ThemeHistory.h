// SPDX-License-Identifier: MIT
#pragma once

#include "look/history/ThemeHistoryEntry.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace brivel {

/// The worlds the user has had on screen, oldest first, and the index of the one shown now.
/// Every operation keeps a consistent history consistent: entries not empty, the index inside
/// them, at most `maximumEntries` after a push, and the first entry (the world the history
/// started with) never removed. A plain value; the engine owns one and observes its changes.
struct ThemeHistory
{
    static constexpr qint64 formatVersion = 1;
    static constexpr int maximumEntries = 200;

    qint64 version = formatVersion;
    QList<ThemeHistoryEntry> entries;
    qint64 currentIndex = 0;

    friend bool operator==(const ThemeHistory &, const ThemeHistory &) = default;

    /// A history of one entry: `recipe`, no wish, created at `createdAt`, no art; index 0.
    static ThemeHistory starting(const ThemeRecipe &recipe, const QDateTime &createdAt);

    /// Version 1, entries not empty, 0 <= currentIndex < entries. More than maximumEntries is
    /// still consistent (a file may hold that many); the cap applies to pushes.
    bool isConsistent() const;

    /// The entry at currentIndex. Only on a consistent history.
    const ThemeHistoryEntry &currentEntry() const;
    ThemeHistoryEntry &currentEntry();
    const ThemeRecipe &currentRecipe() const { return currentEntry().recipe; }

    /// Drops the redo branch, appends a new current entry without art and, when the list held
    /// maximumEntries or more before the append, removes the entry at index 1.
    void push(const ThemeRecipe &recipe, const std::optional<QString> &wish, const QDateTime &date);
    /// Redo: moves to the next entry and returns its recipe; std::nullopt (nothing changed) at
    /// the newest entry.
    std::optional<ThemeRecipe> stepForward();
    /// Undo: moves to the previous entry and returns its recipe; std::nullopt (nothing changed)
    /// at the first entry.
    std::optional<ThemeRecipe> stepBack();
    /// Pushes the first entry's recipe again with `wish` and `date`, unless the current recipe
    /// already equals it (then nothing changes). Returns whether it pushed.
    bool resetToFirst(const std::optional<QString> &wish, const QDateTime &date);
    /// Replaces the current entry's recipe by one with `dock` as its dock part; wish, date, art
    /// and the index stay.
    void replaceCurrentDock(const std::optional<ThemeDock> &dock);

    /// {"currentIndex", "entries", "version"}; QJsonObject keeps the keys sorted.
    QJsonObject toJson() const;
    /// Strict decoding (every key required, integers for "version" and "currentIndex", entries
    /// as ThemeHistoryEntry::fromJson); throws DecodingError on the first failure. Does not check
    /// consistency: the store does.
    static ThemeHistory fromJson(const QJsonValue &json);
};

} // namespace brivel
