// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

class AmbientActivityMonitor;
class LivingPowerMonitor;
class LivingSignals;

/// Starts `source` observing; on each change the monitors read it again. The monitors are held
/// weakly: one that is gone is left alone (either may be null). Replaces any action `source`
/// observed with before, so join all of its monitors in one call. `source` must outlive its
/// observing.
void observeLivingSignals(LivingSignals &source, LivingPowerMonitor *power,
                          AmbientActivityMonitor *ambient = nullptr);

} // namespace brivel
