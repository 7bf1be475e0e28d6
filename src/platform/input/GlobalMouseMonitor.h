// SPDX-License-Identifier: MIT
#pragma once

#include <QFlags>
#include <QObject>
#include <QPoint>

namespace brivel {

/// Watches the presses of the left and right mouse buttons anywhere on the screen, in other
/// apps' windows as well as in ours, without taking them: each press still goes on to the
/// window under the pointer. On request it watches pointer moves and key presses the same way.
/// Reports only between `start` and `stop`. See `X11GlobalMouseMonitor` and
/// `FakeGlobalMouseMonitor`. Main thread.
class GlobalMouseMonitor : public QObject
{
    Q_OBJECT
public:
    enum class Report {
        Presses = 0x1,
        Moves = 0x2,
        Keys = 0x4
    };
    Q_DECLARE_FLAGS(Reports, Report)

    /// The X keysym of the Escape key, as `keyPressed` reports it.
    static constexpr quint32 escapeKeysym = 0xff1b;

    using QObject::QObject;
    ~GlobalMouseMonitor() override = default;

    /// What the monitor reports; presses only unless told. A change applies at the next start.
    Reports reports() const { return m_reports; }
    void setReports(Reports reports) { m_reports = reports; }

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
    /// The pointer moved and now stands at `globalPosition`; a quick run of moves may be told
    /// once, with the last position. Only with `Report::Moves`.
    void moved(const QPoint &globalPosition);
    /// A key went down, whichever window has the keyboard; `keysym` is the X keysym of the
    /// key's first level (`escapeKeysym` for Escape). Only with `Report::Keys`.
    void keyPressed(quint32 keysym);

private:
    Reports m_reports = Report::Presses;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(GlobalMouseMonitor::Reports)

} // namespace brivel
