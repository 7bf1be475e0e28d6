// SPDX-License-Identifier: MIT
#pragma once

#include "platform/living/LivingSystemState.h"

#include <QObject>

namespace brivel {

class LivingSignals;

/// The system's state as far as living wallpapers care, kept from the living signals. Reads the
/// signals at once and again on `refresh()`. `source` must outlive the monitor. Main thread.
class LivingPowerMonitor final : public QObject
{
    Q_OBJECT
public:
    explicit LivingPowerMonitor(LivingSignals &source, QObject *parent = nullptr);

    const LivingSystemState &state() const { return m_state; }
    /// Reads the signals again.
    void refresh();

Q_SIGNALS:
    /// Only when the state differs from the one before.
    void stateChanged(const brivel::LivingSystemState &current,
                      const brivel::LivingSystemState &previous);

private:
    LivingSystemState readState() const;

    LivingSignals &m_source;
    LivingSystemState m_state;
};

} // namespace brivel
