// SPDX-License-Identifier: MIT
#include "platform/living/FakeLivingSignals.h"

namespace brivel {

LivingSignalsReading FakeLivingSignals::read()
{
    ++m_readCount;
    return m_reading;
}

void FakeLivingSignals::startObserving(std::function<void()> onChange)
{
    m_onChange = std::move(onChange);
}

void FakeLivingSignals::fireChange()
{
    if (m_onChange)
        m_onChange();
}

} // namespace brivel
