// SPDX-License-Identifier: MIT
#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace brivel::test {

/// Keeps every worker of the global pool busy until released, so work a test starts stays queued
/// as on a busy machine: a small job is otherwise done before the code under test awaits it, and
/// the moment the test is about (a request while a read is under way) never comes.
class WorkersHeld
{
public:
    WorkersHeld()
        : m_count(QThreadPool::globalInstance()->maxThreadCount())
    {
        // Shared with the workers: they may still be waking from the gate after this is gone.
        auto started = std::make_shared<QSemaphore>();
        for (int i = 0; i < m_count; ++i) {
            QThreadPool::globalInstance()->start([started, gate = m_gate] {
                started->release();
                gate->acquire();
            });
        }
        started->acquire(m_count);
    }
    ~WorkersHeld() { release(); }
    WorkersHeld(const WorkersHeld &) = delete;
    WorkersHeld &operator=(const WorkersHeld &) = delete;
    void release() { m_gate->release(std::exchange(m_count, 0)); }

private:
    int m_count;
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
};

} // namespace brivel::test
