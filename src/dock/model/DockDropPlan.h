// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockDropAction.h"
#include "dock/model/DroppedItem.h"

#include <QList>
#include <QUrl>

#include <optional>

namespace brivel {

/// What a drop will really do with the dragged items. URLs keep the order of the drag. Equal
/// when the kind and its payload are equal.
struct DockDropPlan
{
    enum class Kind {
        Open,       // open `urls` with the app at `appPath`
        Trash,      // move `urls` to the Trash
        PinApps,    // pin the apps at `urls`, the first at `index`
        PinFolders, // pin the folders at `urls`, the first at `index`
    };

    Kind kind = Kind::Open;
    QList<QUrl> urls;
    QString appPath;     // Open only
    qsizetype index = 0; // PinApps and PinFolders only

    /// The plan for dropping `items` with `action`; none when nothing would be done: no items, a
    /// refusal, nothing of the kind the action takes (an app is never opened with itself, a
    /// volume never opened or pinned), or a volume among the items for the Trash.
    static std::optional<DockDropPlan> make(const QList<DroppedItem> &items,
                                            const DockDropAction &action);

    friend bool operator==(const DockDropPlan &, const DockDropPlan &) = default;
};

} // namespace brivel
