// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPoint>

namespace brivel {

/// Watches the presses of the left and right mouse buttons anywhere on the screen, in other
/// apps' windows as well as in ours, without taking them: each press still goes on to the
/// window under the pointer. Reports only between `start` and `stop`. See
/// `X11GlobalMouseMonitor` and `FakeGlobalMouseMonitor`. Main thread.
class GlobalMouseMonitor : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~GlobalMouseMonitor() override = default;

    /// Starts reporting; false when presses cannot be watched here (nothing is reported then).
    /// Starting a started monitor changes nothing.
    virtual bool start() = 0;
    /// Stops reporting; safe when stopped.
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    /// A left or right button went down with the pointer at `globalPosition` (global Qt
    /// coordinates, device-independent pixels). One report per press.
    void pressed(const QPoint &globalPosition);
};

} // namespace brivel
