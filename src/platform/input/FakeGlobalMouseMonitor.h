// SPDX-License-Identifier: MIT
#pragma once

#include "platform/input/GlobalMouseMonitor.h"

namespace brivel {

/// A global mouse monitor for tests: `press` reports a press at a position while started;
/// `starts` counts the calls of `start`.
class FakeGlobalMouseMonitor final : public GlobalMouseMonitor
{
    Q_OBJECT
public:
    using GlobalMouseMonitor::GlobalMouseMonitor;

    bool start() override
    {
        ++starts;
        m_isActive = true;
        return true;
    }
    void stop() override { m_isActive = false; }
    bool isActive() const override { return m_isActive; }

    /// Reports a press at `globalPosition` when started; nothing otherwise.
    void press(const QPoint &globalPosition)
    {
        if (m_isActive)
            Q_EMIT pressed(globalPosition);
    }

    int starts = 0;

private:
    bool m_isActive = false;
};

} // namespace brivel
