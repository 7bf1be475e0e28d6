// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

class Preferences;

/// The pacing of living worlds, read from the defaults when made: the offer's delay after a world
/// shows ("livingWorlds.offerDelaySeconds", 2), how long it stays ("livingWorlds.offerSeconds",
/// 30) and the cross-fade at a loop's seam ("livingWorlds.seamSeconds", 0.6). A value that is
/// absent, not a positive finite number, keeps the default.
struct LivingTimings
{
    double offerDelaySeconds = 2;
    double offerSeconds = 30;
    double seamSeconds = 0.6;

    static LivingTimings fromDefaults(const Preferences &defaults);

    friend bool operator==(const LivingTimings &, const LivingTimings &) = default;
};

} // namespace brivel
