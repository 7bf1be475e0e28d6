// SPDX-License-Identifier: MIT
#include "living/LivingLightGlow.h"

#include <cmath>

namespace brivel {

QJsonObject LivingLightGlow::toJson() const
{
    return QJsonObject{{QStringLiteral("effect"), rawValue(effect)},
                       {QStringLiteral("radius"), radius},
                       {QStringLiteral("x"), x},
                       {QStringLiteral("y"), y}};
}

std::optional<LivingLightGlow> LivingLightGlow::fromJson(const QJsonObject &json)
{
    const std::optional<LivingLightEffect> effect = enumFromRawValue<LivingLightEffect>(
        json.value(QStringLiteral("effect")).toString());
    if (!effect)
        return std::nullopt;
    LivingLightGlow glow;
    glow.effect = *effect;
    for (const auto &[key, field] :
         {std::pair{"x", &glow.x}, std::pair{"y", &glow.y}, std::pair{"radius", &glow.radius}}) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            return std::nullopt;
        *field = value.toDouble();
    }
    return glow;
}

} // namespace brivel
