// SPDX-License-Identifier: MIT
#include "living/LivingPlayPolicy.h"

#include "living/LivingWorldSettings.h"

namespace brivel {

LivingPlayDecision LivingPlayPolicy::decision(const LivingSystemState &state,
                                              const LivingWorldSettings &settings)
{
    if (settings.pausesAll())
        return LivingPlayDecision::StillPaused;
    if (state.reducesMotion || state.isLowPowerMode || state.areDisplaysAsleep
        || state.isFullScreenSpace)
        return LivingPlayDecision::Still;
    if (state.isOnBattery && !settings.playsOnBattery())
        return LivingPlayDecision::StillOnBattery;
    return LivingPlayDecision::Play;
}

} // namespace brivel
