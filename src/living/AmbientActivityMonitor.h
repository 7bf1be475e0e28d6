// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace brivel {

class LivingSignals;

/// Whether ambient particle effects may run now: not while the displays sleep, the session is
/// locked, the system saves power or the user asked for less motion. Reads the signals at once
/// (active when none of these holds) and again on `refresh()`. `source` must outlive the
/// monitor. Main thread.
class AmbientActivityMonitor final : public QObject
{
    Q_OBJECT
public:
    explicit AmbientActivityMonitor(LivingSignals &source, QObject *parent = nullptr);

    bool isActive() const { return m_isActive; }
    /// Reads the signals again.
    void refresh();

Q_SIGNALS:
    /// Only when `isActive` changed.
    void activeChanged(bool isActive);

private:
    LivingSignals &m_source;
    bool m_isActive = true;
};

} // namespace brivel
