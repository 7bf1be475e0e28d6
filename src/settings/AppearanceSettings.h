// SPDX-License-Identifier: MIT
#pragma once

#include "settings/AppearanceOption.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace brivel {

/// The item and world values of the appearance options, and the provider of their global
/// values. World ids are World::computeRecipeID; item values are kept per world. Main thread.
class AppearanceSettings final : public QObject
{
    Q_OBJECT
public:
    struct Overrides
    {
        QMap<QString, AppearanceOptionTable> worlds;               // world id → table
        QMap<QString, QMap<QString, AppearanceOptionTable>> items; // world id → item key → table

        friend bool operator==(const Overrides &, const Overrides &) = default;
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

    explicit AppearanceSettings(QObject *parent = nullptr);

    const Overrides &overrides() const { return m_overrides; }
    /// Notifies only when the value differs.
    void setOverrides(const Overrides &overrides);

    /// Stores `value` for `option` in world `worldID`: for the item `itemKey` when given, else for
    /// the world; ignored when the option does not allow that layer. Notifies only on change.
    void setOverride(AppearanceOption option, const QString &value, const QString &worldID,
                     const std::optional<QString> &itemKey = std::nullopt);
    /// Removes the value of `option` from world `worldID` (from item `itemKey`'s table when given);
    /// a table left empty goes too. Notifies only when something was removed.
    void removeOverride(AppearanceOption option, const QString &worldID,
                        const std::optional<QString> &itemKey = std::nullopt);
    /// Replaces world `worldID`'s whole table of item overrides (item key → table), or removes it
    /// when `items` is none; notifies only when that changes anything.
    void replaceWorldItems(const std::optional<QMap<QString, AppearanceOptionTable>> &items,
                           const QString &worldID);

    /// Answers nothing until replaced. An empty function is taken as one that answers nothing.
    void setGlobal(GlobalProvider provider) { m_global = std::move(provider); }
    /// The global provider's answer for `option` (nothing when no provider is set).
    std::optional<QString> global(AppearanceOption option) const;

    /// The global table (the provider asked afresh for every option allowing the global layer),
    /// the world's table when `worldID` is given and that world's table for `itemKey` when both
    /// are given; the others empty.
    Layers layers(const std::optional<QString> &worldID,
                  const std::optional<QString> &itemKey = std::nullopt) const;

Q_SIGNALS:
    void overridesChanged();

private:
    Overrides m_overrides;
    GlobalProvider m_global;
};

} // namespace brivel
