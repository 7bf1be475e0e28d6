// SPDX-License-Identifier: MIT
#include "living/LivingPowerMonitor.h"

#include "platform/living/LivingSignals.h"

#include <utility>

namespace brivel {

LivingPowerMonitor::LivingPowerMonitor(LivingSignals &source, QObject *parent)
    : QObject(parent)
    , m_source(source)
    , m_state(readState())
{
}

void LivingPowerMonitor::refresh()
{
    const LivingSystemState current = readState();
    if (current == m_state)
        return;
    const LivingSystemState previous = std::exchange(m_state, current);
    Q_EMIT stateChanged(m_state, previous);
}

LivingSystemState LivingPowerMonitor::readState() const
{
    // The session lock is the ambient effects' concern, not the wallpapers'.
    return m_source.read();
}

} // namespace brivel
