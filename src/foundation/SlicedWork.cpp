// SPDX-License-Identifier: MIT
#include "foundation/SlicedWork.h"

#include <QElapsedTimer>

namespace brivel {

SlicedWork::SlicedWork(int budgetMs)
    : m_budgetMs(budgetMs)
{
    // A zero timer, started again after each slice: the events already waiting are handled
    // between two slices.
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { runSlice(); });
}

void SlicedWork::start(std::function<bool()> step)
{
    m_step = std::move(step);
    m_timer.start();
}

void SlicedWork::stop()
{
    m_timer.stop();
    m_step = nullptr;
}

void SlicedWork::runSlice()
{
    QElapsedTimer clock;
    clock.start();
    // A step may start other work (the timer is then running again) or stop this one: the step
    // is kept until the slice ends, and the slice ends there.
    const std::function<bool()> step = m_step;
    const auto replaced = [this] { return !m_step || m_timer.isActive(); };
    bool more = true;
    while (more && !replaced() && clock.elapsed() < m_budgetMs)
        more = step();
    if (replaced())
        return;
    if (more)
        m_timer.start();
    else
        m_step = nullptr;
}

} // namespace brivel
