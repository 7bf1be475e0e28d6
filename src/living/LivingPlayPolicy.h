// SPDX-License-Identifier: MIT
#pragma once

#include "platform/living/LivingSystemState.h"

namespace brivel {

class LivingWorldSettings;

/// Whether a living wallpaper plays its loop or shows its still, and why it is still.
enum class LivingPlayDecision {
    Play,
    Still,          // the system asks for calm (Reduce Motion, Low Power Mode, sleep, full screen)
    StillPaused,    // the user paused all animation
    StillOnBattery, // on battery, and loops are not to play on battery
};

/// The rule every living wallpaper follows; the first matching reason wins.
class LivingPlayPolicy
{
public:
    static LivingPlayDecision decision(const LivingSystemState &state,
                                       const LivingWorldSettings &settings);
};

} // namespace brivel
