// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// What the system says about whether moving wallpapers are welcome now.
struct LivingSystemState
{
    bool isOnBattery = false;
    bool isLowPowerMode = false;
    bool areDisplaysAsleep = false;
    bool reducesMotion = false;
    bool isFullScreenSpace = false;

    friend bool operator==(const LivingSystemState &, const LivingSystemState &) = default;
};

} // namespace brivel
