// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AnthropicUsage.h"
#include "wish/WishAction.h"

#include <QString>

namespace brivel {

/// Statistics of one interpretation, for the log. Equal field by field (an absent cache count
/// equals only an absent one).
struct WishStats
{
    QString model;               // display name of the profile that answered, "Claude Sonnet 5.5"
    double latencySeconds = 0;   // from the start of the interpretation to the answer
    AnthropicUsage usage;        // summed over every request of this wish
    double estimatedCostUSD = 0; // estimated price of those requests
    int attempts = 1;            // requests made; 2 after a corrective retry
    WishAction action = WishAction::ApplyTheme; // the plan's action, patchTheme included

    friend bool operator==(const WishStats &, const WishStats &) = default;

    /// One log line in the current locale, e.g. "Claude Haiku 5.5 · applyTheme · 2.35s · in 1200
    /// (+900 cached) / out 85 · $0.0012": model, action, latency with two fraction digits, tokens
    /// (ungrouped; an absent cache-read count shows as 0; cache writes are not shown), cost in US
    /// dollars with four fraction digits, and " · retried" after two or more attempts.
    QString summary() const;
};

} // namespace brivel
