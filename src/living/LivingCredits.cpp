// SPDX-License-Identifier: MIT
#include "living/LivingCredits.h"

#include "foundation/Clock.h"
#include "foundation/Preferences.h"

namespace brivel {
namespace {

const QString kCreditsMonthKey = QStringLiteral("livingWorlds.creditsMonth");
const QString kCreditsSpentKey = QStringLiteral("livingWorlds.creditsSpentUSD");

} // namespace

LivingCredits::LivingCredits(Preferences &defaults, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
{
}

QString LivingCredits::currentMonth() const
{
    // The user's own calendar decides when a month ends, as with any monthly bill.
    return m_clock.now().toLocalTime().toString(QStringLiteral("yyyy-MM"));
}

double LivingCredits::spentThisMonthUSD() const
{
    if (m_defaults.string(kCreditsMonthKey) != currentMonth())
        return 0;
    return m_defaults.doubleValue(kCreditsSpentKey);
}

void LivingCredits::recordSpending(double usd)
{
    const double spent = spentThisMonthUSD() + usd;
    m_defaults.set(kCreditsMonthKey, currentMonth());
    m_defaults.set(kCreditsSpentKey, spent);
    Q_EMIT changed();
}

} // namespace brivel
