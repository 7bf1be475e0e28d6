// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

namespace brivel {

class Clock;
class Preferences;

/// What living clips cost this calendar month, kept on this machine only:
/// "livingWorlds.creditsMonth" ("YYYY-MM", local time) and "livingWorlds.creditsSpentUSD". A
/// month other than the clock's reads as nothing spent. `defaults` and `clock` must outlive the
/// credits. Main thread.
class LivingCredits final : public QObject
{
    Q_OBJECT
public:
    /// What one clip costs, in US dollars.
    static constexpr double clipCostUSD = 0.50;

    LivingCredits(Preferences &defaults, const Clock &clock, QObject *parent = nullptr);

    /// Spent in the clock's current month; 0 when the record is of another month.
    double spentThisMonthUSD() const;
    /// Adds `usd` to this month's amount (starting the month afresh when the record is older),
    /// writes both keys and emits `changed`.
    void recordSpending(double usd);

Q_SIGNALS:
    void changed();

private:
    QString currentMonth() const;

    Preferences &m_defaults;
    const Clock &m_clock;
};

} // namespace brivel
