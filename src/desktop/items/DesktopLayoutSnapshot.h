// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopItem.h"
#include "userfiles/FileIdentity.h"
#include "desktop/items/GridSignature.h"
#include "userfiles/GridSlot.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace brivel {

struct DesktopGridLayout;

/// One saved icon position. JSON: "identity" (left out when none), "name", "slot".
struct DesktopLayoutEntry
{
    QString name;
    std::optional<FileIdentity> identity; // none for migrated entries and unknown files
    GridSlot slot;

    friend bool operator==(const DesktopLayoutEntry &, const DesktopLayoutEntry &) = default;

    QJsonObject toJson() const;
    /// None when "name" or "slot" is missing or malformed, or "identity" is present (not null)
    /// and malformed; `problem` then says which.
    static std::optional<DesktopLayoutEntry> fromJson(const QJsonValue &json,
                                                      QString *problem = nullptr);
};

/// A saved icon layout: the signature of the grid it was made for (none for a migrated or
/// default layout) and its entries sorted by slot, then name. Pure values and functions.
struct DesktopLayoutSnapshot
{
    using SlotMap = QHash<QString, GridSlot>;

    std::optional<GridSignature> signature;
    QList<DesktopLayoutEntry> entries;

    friend bool operator==(const DesktopLayoutSnapshot &, const DesktopLayoutSnapshot &) = default;

    /// The slot of each current item the entries name: by identity first (a renamed file keeps
    /// its slot under its new name), then by name; the first claim on a name wins.
    static SlotMap matchedSlots(const QList<DesktopLayoutEntry> &entries,
                                const QList<DesktopItem> &items);
    /// The preferred slots on `grid`: the matched slots that are usable there when the layout
    /// was made for this grid's signature, else the matched items in (column, row, name) order
    /// packed into the grid's first free slots. `given` (by item name) holds the places the
    /// items were last shown at: a place still usable and not taken by a saved slot stays, so an
    /// icon moves only when its cell no longer fits; the matched items packed for another grid
    /// then take the free slots left.
    static SlotMap resolvedSlots(const DesktopLayoutSnapshot &snapshot,
                                 const QList<DesktopItem> &items, const DesktopGridLayout &grid,
                                 const SlotMap &given = {});
    /// One entry per name of `slots`, with the identity of the first item of that name, sorted
    /// by slot, then name.
    static QList<DesktopLayoutEntry> makeEntries(const SlotMap &slots,
                                                 const QList<DesktopItem> &items);
    /// Clean Up: the placed items in (column, row, name) order, then the unplaced ones in item
    /// order, given the grid's free slots in fill order; names beyond them get none.
    static SlotMap cleanedUpSlots(const SlotMap &slots, const QList<DesktopItem> &items,
                                  const DesktopGridLayout &grid);
};

} // namespace brivel
