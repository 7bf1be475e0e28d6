// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

namespace brivel {

/// The system's location service as the app uses it: one position at a time, on request, never
/// a running stream. Main thread.
class LocationSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~LocationSource() override = default;

    /// Asks for one position; `positionArrived` or `failed` follows later, never from inside
    /// this call. A request while one is pending may be merged with it.
    virtual void requestPosition() = 0;

Q_SIGNALS:
    /// A valid fix, in degrees.
    void positionArrived(double latitude, double longitude);
    /// The request ended without a fix; `reason` is for the log.
    void failed(const QString &reason);
};

} // namespace brivel
