// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockMenuCommand.h"
#include "dock/model/DockTile.h"
#include "dock/model/DockWidth.h"
#include "style/DockAppIconStyle.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace brivel {

/// One entry of a tile's menu: its text, what choosing it does, whether it shows a check mark
/// (options) and whether it can be chosen. Equal when all four fields are equal.
struct DockMenuItem
{
    QString title;
    DockMenuCommand command;
    bool isChecked = false;
    bool isEnabled = true;

    /// A tile's menu: the primary entries, then the options the menu shows in a submenu (none
    /// when the list is empty).
    struct Lists
    {
        QList<DockMenuItem> primary;
        QList<DockMenuItem> options;
        friend bool operator==(const Lists &, const Lists &) = default;
    };

    /// The entries of `tile` by its kind: folders open, show in the file manager and (pinned
    /// ones) leave the Dock, with their way of opening as options; the Trash opens and empties
    /// (enabled only when full); minimized windows show; apps as `appItems`.
    static Lists items(const DockTile &tile, DockAppIconStyle style);
    /// An app tile's entries: show or open, show in the file manager, keep or remove, repaint
    /// (painted style), quit (running); options keep-in-Dock as a toggle, hide (running) and the
    /// three app-icon looks with `style` checked. Entries that need a path need one.
    static Lists appItems(const DockTile &tile, DockAppIconStyle style);
    /// `items`, plus the two Dock width entries at the end of the options (`width` checked) when
    /// a width is given.
    static Lists itemsWithDockWidth(const DockTile &tile, DockAppIconStyle style,
                                    std::optional<DockWidth> width);

    friend bool operator==(const DockMenuItem &, const DockMenuItem &) = default;
};

size_t qHash(const DockMenuItem &item, size_t seed = 0) noexcept;

} // namespace brivel
