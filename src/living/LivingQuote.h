// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// The cost question asked before the world on screen is brought to life. Equal field by field.
struct LivingQuote
{
    QString worldName;
    double estimatedCostUSD = 0;
    bool isCached = false; // the clip already exists, so the run costs nothing
    double spentThisMonthUSD = 0;

    /// The question shown to the user: a free rerun for a cached clip, else the estimate and what
    /// was spent this month, in dollars with two decimals.
    QString question() const;

    friend bool operator==(const LivingQuote &, const LivingQuote &) = default;
};

} // namespace brivel
