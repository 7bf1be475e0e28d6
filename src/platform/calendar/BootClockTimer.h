// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <chrono>

class QSocketNotifier;

namespace brivel {

/// A single-shot timer on CLOCK_BOOTTIME (a timerfd): unlike QTimer's monotonic clock it keeps
/// counting while the machine is suspended, so a wake-up set for a moment fires at that moment
/// (or at resume, when it passed during the suspend). Owning thread.
class BootClockTimer final : public QObject
{
    Q_OBJECT
public:
    explicit BootClockTimer(QObject *parent = nullptr);
    ~BootClockTimer() override;

    /// Replaces any pending wake-up; a zero or negative delay fires on the next event loop pass.
    void start(std::chrono::milliseconds delay);
    void stop();
    bool isActive() const { return m_active; }

Q_SIGNALS:
    void timeout();

private:
    void onReadable();

    int m_fd = -1;
    bool m_active = false;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace brivel
