// SPDX-License-Identifier: MIT
#include "platform/calendar/BootClockTimer.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace brivel {

BootClockTimer::BootClockTimer(QObject *parent)
    : QObject(parent)
    , m_fd(::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &BootClockTimer::onReadable);
}

BootClockTimer::~BootClockTimer()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void BootClockTimer::start(std::chrono::milliseconds delay)
{
    if (m_fd < 0)
        return;
    // A zero it_value would disarm the timer: the earliest arming is one nanosecond away.
    const auto nanos = std::max<std::int64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(delay).count(), 1);
    itimerspec timer{};
    timer.it_value.tv_sec = static_cast<time_t>(nanos / 1000000000);
    timer.it_value.tv_nsec = static_cast<long>(nanos % 1000000000);
    m_active = ::timerfd_settime(m_fd, 0, &timer, nullptr) == 0;
}

void BootClockTimer::stop()
{
    if (m_fd < 0)
        return;
    itimerspec timer{};
    ::timerfd_settime(m_fd, 0, &timer, nullptr);
    m_active = false;
}

void BootClockTimer::onReadable()
{
    std::uint64_t expirations = 0;
    if (::read(m_fd, &expirations, sizeof expirations) != sizeof expirations)
        return;
    m_active = false;
    Q_EMIT timeout();
}

} // namespace brivel
