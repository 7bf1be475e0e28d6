// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopItem.h"

#include <QList>
#include <QObject>

namespace brivel {

/// The Desktop folder's items as the desktop layer sees them: the observable list, in store
/// order, and the start and stop of watching the folder. The folder-backed store comes with the
/// Desktop items; tests use FakeDesktopItemStore. Main thread.
class DesktopItemStore : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DesktopItemStore() override = default;

    virtual QList<DesktopItem> items() const = 0;
    /// Starts watching the folder and its first scan; a second start changes nothing.
    virtual void start() = 0;
    /// Stops watching; the items stay as they were.
    virtual void stop() = 0;

Q_SIGNALS:
    /// The list changed (coarse: read `items()`).
    void itemsChanged();
};

} // namespace brivel
