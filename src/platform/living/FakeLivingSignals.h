// SPDX-License-Identifier: MIT
#pragma once

#include "platform/living/LivingSignals.h"

namespace brivel {

/// Living signals for tests: the reading is set by hand and a change is fired on request.
class FakeLivingSignals final : public LivingSignals
{
public:
    LivingSignalsReading read() override;
    void startObserving(std::function<void()> onChange) override;

    void setReading(const LivingSignalsReading &reading) { m_reading = reading; }
    /// Runs the observing action, when observing.
    void fireChange();

    bool isObserving() const { return bool(m_onChange); }
    int readCount() const { return m_readCount; }

private:
    LivingSignalsReading m_reading;
    std::function<void()> m_onChange;
    int m_readCount = 0;
};

} // namespace brivel
