// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>

namespace brivel {

/// The time of day, injected so that tests can set it (tests/support/FakeClock.h).
class Clock
{
public:
    virtual ~Clock() = default;
    /// The current moment, in UTC.
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

} // namespace brivel
