// SPDX-License-Identifier: MIT
#pragma once

#include "platform/screens/EdgeInsets.h"

#include <QHash>
#include <QObject>

#include <optional>

namespace brivel {

/// The screen-edge space the Brivel Dock takes on each display, keyed by `ScreenGeometry`'s
/// display id; a display without an entry reserves nothing. One for the whole app; the Dock
/// window fills it and other windows keep clear of it. Main thread only.
class DockReservation final : public QObject
{
    Q_OBJECT
public:
    explicit DockReservation(QObject *parent = nullptr);

    const QHash<quint32, EdgeInsets> &insetsByDisplay() const { return m_insetsByDisplay; }
    /// The reserved insets of `displayID` (zero when it has no entry).
    EdgeInsets insets(quint32 displayID) const { return m_insetsByDisplay.value(displayID); }
    /// Replaces the whole table; emits only when it differs.
    void setInsetsByDisplay(const QHash<quint32, EdgeInsets> &table);
    /// Sets the entry of `displayID`, or removes it for no insets; emits only on a real change.
    void setInsets(std::optional<EdgeInsets> insets, quint32 displayID);

Q_SIGNALS:
    void insetsByDisplayChanged();

private:
    QHash<quint32, EdgeInsets> m_insetsByDisplay;
};

} // namespace brivel
