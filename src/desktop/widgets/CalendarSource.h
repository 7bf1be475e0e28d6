// SPDX-License-Identifier: MIT
#pragma once

#include "platform/calendar/IcsEvents.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>

namespace brivel {

/// The calendar store the calendar access reads: who may read it, what is in it, and when it
/// changed. Main thread.
class CalendarSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~CalendarSource() override = default;

    virtual bool hasFullAccess() const = 0;
    /// Asks the user for access; true when granted. Throws Error when the request itself failed.
    virtual QCoro::Task<bool> requestFullAccess() = 0;
    /// Every event occurrence overlapping [from, to), in the store's order. The store is read
    /// off the GUI thread; the future may already be finished (nothing to read).
    virtual QFuture<QList<IcsEvent>> events(const QDateTime &from, const QDateTime &to) const = 0;
    /// Starts following changes; changed() follows each batch. Calling it again does nothing.
    virtual void watchChanges() = 0;

Q_SIGNALS:
    void changed();
};

} // namespace brivel
