// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingLightMode.h"

#include <QJsonObject>

#include <optional>

namespace brivel {

/// One painted light the user made glow. `x` and `y` are unit coordinates of the primary
/// screen (origin top-left), `radius` a fraction of its width.
struct LivingLightGlow
{
    LivingLightEffect effect = LivingLightEffect::Flicker;
    double x = 0;
    double y = 0;
    double radius = 0;

    friend bool operator==(const LivingLightGlow &, const LivingLightGlow &) = default;
    /// {"effect": raw value, "radius", "x", "y"}.
    QJsonObject toJson() const;
    /// Nothing unless "effect" is a known raw value and "x", "y" and "radius" are finite numbers.
    static std::optional<LivingLightGlow> fromJson(const QJsonObject &json);
};

} // namespace brivel
