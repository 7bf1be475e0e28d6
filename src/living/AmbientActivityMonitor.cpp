// SPDX-License-Identifier: MIT
#include "living/AmbientActivityMonitor.h"

#include "platform/living/LivingSignals.h"

namespace brivel {

namespace {

bool ambientAllowedBy(const LivingSignalsReading &reading)
{
    // Battery power and a full-screen window are the wallpaper policy's concern; they leave the
    // particles running.
    return !reading.areDisplaysAsleep && !reading.isSessionLocked && !reading.isLowPowerMode
           && !reading.reducesMotion;
}

} // namespace

AmbientActivityMonitor::AmbientActivityMonitor(LivingSignals &source, QObject *parent)
    : QObject(parent)
    , m_source(source)
    , m_isActive(ambientAllowedBy(source.read()))
{
}

void AmbientActivityMonitor::refresh()
{
    const bool active = ambientAllowedBy(m_source.read());
    if (active == m_isActive)
        return;
    m_isActive = active;
    Q_EMIT activeChanged(m_isActive);
}

} // namespace brivel
