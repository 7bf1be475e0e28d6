// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopItem.h"
#include "desktop/items/DesktopLayoutPersistence.h"
#include "desktop/items/DesktopLayoutSnapshot.h"
#include "desktop/items/GridAssignment.h"

#include <QList>
#include <QObject>

namespace brivel {

struct DesktopGridLayout;

/// The one owner of the icon layout: holds the saved layout (loaded once, at construction),
/// works out where the current items stand on a grid, and saves every new arrangement at once.
/// It never watches the folder: items and grid come with each call. GUI thread.
class DesktopArrangement final : public QObject
{
    Q_OBJECT
public:
    explicit DesktopArrangement(DesktopLayoutPersistence persistence, QObject *parent = nullptr);
    ~DesktopArrangement() override;

    /// Notifies (layoutChanged) only when the value differs.
    const DesktopLayoutSnapshot &layout() const { return m_layout; }
    void setLayout(DesktopLayoutSnapshot layout);

    /// Where every item stands on `grid`: its saved slot when it still fits, else the place it
    /// was last shown at when that still fits, else a free slot.
    GridAssignment placement(const QList<DesktopItem> &items, const DesktopGridLayout &grid) const;
    /// The places the items were last shown at (by name), which they keep on another grid while
    /// those still fit. Kept for this run only: the saved layout holds what the user arranged.
    const DesktopLayoutSnapshot::SlotMap &shownSlots() const { return m_shown; }
    /// Notes where the icons now stand (an assignment's `slots`); items left out lose their
    /// place. Nothing is written.
    void setShownSlots(DesktopLayoutSnapshot::SlotMap slots) { m_shown = std::move(slots); }
    /// Makes `slots` (made on `grid`) the layout and writes it, also when unchanged. A failed
    /// write is logged; the new layout stays in memory.
    void store(const DesktopLayoutSnapshot::SlotMap &slots, const QList<DesktopItem> &items,
               const DesktopGridLayout &grid);
    /// Packs the icons into the grid's first free cells in the order they stood, and stores it.
    void cleanUp(const QList<DesktopItem> &items, const DesktopGridLayout &grid);

Q_SIGNALS:
    void layoutChanged();

private:
    DesktopLayoutPersistence m_persistence;
    DesktopLayoutSnapshot m_layout;
    DesktopLayoutSnapshot::SlotMap m_shown;
};

} // namespace brivel
