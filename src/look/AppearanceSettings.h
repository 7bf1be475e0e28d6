// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/JsonFileStore.h"
#include "look/AppearanceOption.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace brivel {

/// The item and world values of the appearance options, kept in "appearance.json", and the
/// provider of their global values. World ids are World::computeRecipeID; item values are kept per
/// world. The file is read once, at creation, and rewritten whole by every mutating call; a file
/// that does not decode is moved aside as "appearance.corrupt.json" and the store starts empty,
/// while one that could neither be read nor moved aside is never written over (saves then fail).
/// File format: {"worlds": {id: table}, "items": {id: {key: table}}}, compact, no version, each
/// table a flat array [name, value, …]. Main thread.
class AppearanceSettings final : public QObject
{
    Q_OBJECT
public:
    struct Overrides
    {
        QMap<QString, AppearanceOptionTable> worlds;               // world id → table
        QMap<QString, QMap<QString, AppearanceOptionTable>> items; // world id → item key → table

        friend bool operator==(const Overrides &, const Overrides &) = default;

        /// The file's form: both members always written.
        QJsonObject toJson() const;
        /// Nothing when the object deviates from the file's form; a table pair naming no
        /// option is skipped, an option named twice keeps its later value.
        static std::optional<Overrides> fromJson(const QJsonObject &json);
    };

    /// The three tables AppearanceOption resolution reads, in this order.
    struct Layers
    {
        AppearanceOptionTable item;
        AppearanceOptionTable world;
        AppearanceOptionTable global;

        friend bool operator==(const Layers &, const Layers &) = default;
    };

    /// Answers the user's setting for an option, or nothing.
    using GlobalProvider = std::function<std::optional<QString>(AppearanceOption)>;

    /// "appearance.json" in appSupportFolder().
    static QString defaultFilePath();

    /// Loads the overrides from `filePath` (defaultFilePath() when not given; see the class
    /// comment); never throws. `fileOptions` are the file store's (always written compact).
    explicit AppearanceSettings(QObject *parent = nullptr);
    explicit AppearanceSettings(const QString &filePath, JsonFileStoreOptions fileOptions = {},
                                QObject *parent = nullptr);

    const QString &filePath() const { return m_file.path(); }

    const Overrides &overrides() const { return m_overrides; }
    /// Notifies only when the value differs; does not save.
    void setOverrides(const Overrides &overrides);

    /// Stores `value` for `option` in world `worldID`: for the item `itemKey` when given, else for
    /// the world; then saves. Does nothing at all (no save, no onChange) when the option does not
    /// allow that layer.
    void setOverride(AppearanceOption option, const QString &value, const QString &worldID,
                     const std::optional<QString> &itemKey = std::nullopt);
    /// Removes the value of `option` from world `worldID` (from item `itemKey`'s table when
    /// given), then saves, also when nothing was stored. An item table left empty goes; the
    /// world's entry in `items` and an emptied world table stay.
    void removeOverride(AppearanceOption option, const QString &worldID,
                        const std::optional<QString> &itemKey = std::nullopt);
    /// Removes item `itemKey`'s whole table, or without a key the world's own table (its item
    /// tables stay), then saves.
    void resetOverrides(const QString &worldID,
                        const std::optional<QString> &itemKey = std::nullopt);
    /// Replaces world `worldID`'s item tables (item key → table), or removes its entry when
    /// `items` is none, then saves.
    void replaceWorldItems(const std::optional<QMap<QString, AppearanceOptionTable>> &items,
                           const QString &worldID);
    /// Writes the file, logging "Could not save appearance overrides: …" when that fails, and
    /// calls onChange in either case.
    void save();

    /// Answers nothing until replaced. An empty function is taken as one that answers nothing.
    void setGlobal(GlobalProvider provider) { m_global = std::move(provider); }
    /// The provider as set (empty when none), for wrapping it.
    const GlobalProvider &globalProvider() const { return m_global; }
    /// The global provider's answer for `option` (nothing when no provider is set).
    std::optional<QString> global(AppearanceOption option) const;
    /// Called after every save attempt; may be empty.
    void setOnChange(std::function<void()> action) { m_onChange = std::move(action); }

    /// The global table (the provider asked afresh for every option allowing the global layer),
    /// the world's table when `worldID` is given and that world's table for `itemKey` when both
    /// are given; the others empty.
    Layers layers(const std::optional<QString> &worldID,
                  const std::optional<QString> &itemKey = std::nullopt) const;

Q_SIGNALS:
    void overridesChanged();

private:
    void load();

    JsonFileStore m_file;
    Overrides m_overrides;
    GlobalProvider m_global;
    std::function<void()> m_onChange;
    // Set while the file on disk holds data this store could not load and could not move aside:
    // writing would destroy it, so saves fail with this reason instead.
    std::optional<QString> m_fileKeptBecause;
};

} // namespace brivel
