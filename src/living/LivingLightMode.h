// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <array>
#include <chrono>

namespace brivel {

/// Whether painted lights come alive at all.
enum class LivingLightMode {
    Automatic,
    Off
};

/// How often and how brightly they do.
enum class LivingLightIntensity {
    Subtle,
    Lively
};

/// What one light does when its turn comes.
enum class LivingLightEffect {
    Flicker,
    Glint,
    Sparkle,
    Breathe
};

template<>
struct EnumRawValues<LivingLightMode>
{
    static constexpr std::array values{std::pair{LivingLightMode::Automatic, "automatic"},
                                       std::pair{LivingLightMode::Off, "off"}};
};

template<>
struct EnumRawValues<LivingLightIntensity>
{
    static constexpr std::array values{std::pair{LivingLightIntensity::Subtle, "subtle"},
                                       std::pair{LivingLightIntensity::Lively, "lively"}};
};

template<>
struct EnumRawValues<LivingLightEffect>
{
    static constexpr std::array values{std::pair{LivingLightEffect::Flicker, "flicker"},
                                       std::pair{LivingLightEffect::Glint, "glint"},
                                       std::pair{LivingLightEffect::Sparkle, "sparkle"},
                                       std::pair{LivingLightEffect::Breathe, "breathe"}};
};

/// How long one play of `effect` lasts: flicker 2.4 s, glint 0.9 s, sparkle 1.6 s, breathe 4 s.
std::chrono::milliseconds livingLightDuration(LivingLightEffect effect);

/// The glow's drawn radius as a multiple of its stored radius: 1.0, 0.8, 1.2 and 1.4 for
/// flicker, glint, sparkle and breathe.
double livingLightRadiusScale(LivingLightEffect effect);

} // namespace brivel
