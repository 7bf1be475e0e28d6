// SPDX-License-Identifier: MIT
#pragma once

#include "platform/input/GlobalMouseMonitor.h"

namespace brivel {

/// A global mouse monitor for tests: `press`, `move` and `key` report while started (moves and
/// keys only when asked for in `reports`); `starts` counts the calls of `start`.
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
        if (m_isActive && reports().testFlag(Report::Presses))
            Q_EMIT pressed(globalPosition);
    }
    void move(const QPoint &globalPosition)
    {
        if (m_isActive && reports().testFlag(Report::Moves))
            Q_EMIT moved(globalPosition);
    }
    void key(quint32 keysym)
    {
        if (m_isActive && reports().testFlag(Report::Keys))
            Q_EMIT keyPressed(keysym);
    }

    int starts = 0;

private:
    bool m_isActive = false;
};

} // namespace brivel
