// SPDX-License-Identifier: MIT
#include "ui/DockReservation.h"

#include "foundation/SetIfChanged.h"

namespace brivel {

DockReservation::DockReservation(QObject *parent)
    : QObject(parent)
{
}

void DockReservation::setInsetsByDisplay(const QHash<quint32, EdgeInsets> &table)
{
    setIfChanged(this, m_insetsByDisplay, table, &DockReservation::insetsByDisplayChanged);
}

void DockReservation::setInsets(std::optional<EdgeInsets> insets, quint32 displayID)
{
    QHash<quint32, EdgeInsets> table = m_insetsByDisplay;
    if (insets)
        table.insert(displayID, *insets);
    else
        table.remove(displayID);
    setInsetsByDisplay(table);
}

} // namespace brivel
