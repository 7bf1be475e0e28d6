// SPDX-License-Identifier: MIT
#include "living/LivingTimings.h"

#include "foundation/Preferences.h"

#include <cmath>

namespace brivel {

LivingTimings LivingTimings::fromDefaults(const Preferences &defaults)
{
    LivingTimings timings;
    const auto read = [&defaults](const QString &key, double &field) {
        if (!defaults.contains(key))
            return;
        const double value = defaults.doubleValue(key);
        // A zero or negative pause would make the offer flash or the seam jump.
        if (std::isfinite(value) && value > 0)
            field = value;
    };
    read(QStringLiteral("livingWorlds.offerDelaySeconds"), timings.offerDelaySeconds);
    read(QStringLiteral("livingWorlds.offerSeconds"), timings.offerSeconds);
    read(QStringLiteral("livingWorlds.seamSeconds"), timings.seamSeconds);
    return timings;
}

} // namespace brivel
