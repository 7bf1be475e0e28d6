// SPDX-License-Identifier: MIT
#pragma once

#include <QTimer>

#include <functional>

namespace brivel {

/// Work done a few milliseconds per turn of the event loop, from the next turn on: `step` is
/// called again and again while it says there is more and the turn's budget lasts, and the rest
/// waits for a later turn, so input, timers and paints get through in between. One step is never
/// cut short: a step must itself be small. Main thread.
class SlicedWork
{
public:
    explicit SlicedWork(int budgetMs);

    /// Starts the work, replacing any still under way. `step` does one piece and returns whether
    /// pieces remain.
    void start(std::function<bool()> step);
    /// Drops the work still to do.
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

private:
    void runSlice();

    int m_budgetMs;
    std::function<bool()> m_step;
    QTimer m_timer;
};

} // namespace brivel
