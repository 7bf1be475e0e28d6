// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/widgets/CalendarEventSummary.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

namespace brivel {

/// What the widgets use of the calendar. Main thread.
class CalendarAccessing : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~CalendarAccessing() override = default;

    /// Read afresh from the source each time.
    virtual bool hasFullAccess() const = 0;
    /// The next events, at most 8, earliest start first.
    virtual const QList<CalendarEventSummary> &events() const = 0;
    /// Asks the user; true when access was granted (observing has then started).
    virtual QCoro::Task<bool> requestAccess() = 0;
    /// With access: follows the calendar (once) and refreshes. Without: does nothing.
    virtual void startObserving() = 0;

Q_SIGNALS:
    void eventsChanged();
};

} // namespace brivel
