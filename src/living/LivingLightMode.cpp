// SPDX-License-Identifier: MIT
#include "living/LivingLightMode.h"

namespace brivel {

std::chrono::milliseconds livingLightDuration(LivingLightEffect effect)
{
    using std::chrono::milliseconds;
    switch (effect) {
    case LivingLightEffect::Flicker:
        return milliseconds(2400);
    case LivingLightEffect::Glint:
        return milliseconds(900);
    case LivingLightEffect::Sparkle:
        return milliseconds(1600);
    case LivingLightEffect::Breathe:
        return milliseconds(4000);
    }
    return milliseconds(0);
}

double livingLightRadiusScale(LivingLightEffect effect)
{
    switch (effect) {
    case LivingLightEffect::Flicker:
        return 1.0;
    case LivingLightEffect::Glint:
        return 0.8;
    case LivingLightEffect::Sparkle:
        return 1.2;
    case LivingLightEffect::Breathe:
        return 1.4;
    }
    return 1.0;
}

} // namespace brivel
