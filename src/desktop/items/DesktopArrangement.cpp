// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopArrangement.h"

#include "desktop/items/DesktopGridLayout.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"

namespace brivel {

DesktopArrangement::DesktopArrangement(DesktopLayoutPersistence persistence, QObject *parent)
    : QObject(parent)
    , m_persistence(std::move(persistence))
    , m_layout(m_persistence.load())
{
}

DesktopArrangement::~DesktopArrangement() = default;

void DesktopArrangement::setLayout(DesktopLayoutSnapshot layout)
{
    setIfChanged(this, m_layout, std::move(layout), &DesktopArrangement::layoutChanged);
}

GridAssignment DesktopArrangement::placement(const QList<DesktopItem> &items,
                                             const DesktopGridLayout &grid) const
{
    QStringList names;
    names.reserve(items.size());
    for (const DesktopItem &item : items)
        names.append(item.name);
    return grid.place(names, DesktopLayoutSnapshot::resolvedSlots(m_layout, items, grid, m_shown));
}

void DesktopArrangement::store(const DesktopLayoutSnapshot::SlotMap &slots,
                               const QList<DesktopItem> &items, const DesktopGridLayout &grid)
{
    // What is stored is where the icons now stand, also when the change is shown later.
    m_shown = slots;
    setLayout(
        DesktopLayoutSnapshot{grid.signature(), DesktopLayoutSnapshot::makeEntries(slots, items)});
    // Written every time: the file then always holds what is on screen, even after an earlier
    // failed write.
    QString error;
    if (!m_persistence.save(m_layout, &error)) {
        qCCritical(lcDesktopLayer, "Could not save the desktop layout: %s", qUtf8Printable(error));
    }
}

void DesktopArrangement::cleanUp(const QList<DesktopItem> &items, const DesktopGridLayout &grid)
{
    const GridAssignment current = placement(items, grid);
    store(DesktopLayoutSnapshot::cleanedUpSlots(current.slots, items, grid), items, grid);
    qCInfo(lcDesktopLayer, "Cleaned up %lld desktop icons", qlonglong(items.size()));
}

} // namespace brivel
