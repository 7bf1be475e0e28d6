// SPDX-License-Identifier: MIT
#include "desktop/items/GridSignature.h"

#include <array>

namespace brivel {

QJsonObject GridSignature::toJson() const
{
    return QJsonObject{{QStringLiteral("cellWidth"), cellWidth},
                       {QStringLiteral("cellHeight"), cellHeight},
                       {QStringLiteral("spacingWidth"), spacingWidth},
                       {QStringLiteral("spacingHeight"), spacingHeight},
                       {QStringLiteral("alignment"), rawValue(alignment)}};
}

std::optional<GridSignature> GridSignature::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const std::array<QJsonValue, 4> numbers{object.value(QStringLiteral("cellWidth")),
                                            object.value(QStringLiteral("cellHeight")),
                                            object.value(QStringLiteral("spacingWidth")),
                                            object.value(QStringLiteral("spacingHeight"))};
    for (const QJsonValue &number : numbers) {
        if (!number.isDouble())
            return std::nullopt;
    }
    const QJsonValue alignment = object.value(QStringLiteral("alignment"));
    const std::optional<GridAlignment> side =
        alignment.isString() ? enumFromRawValue<GridAlignment>(alignment.toString()) : std::nullopt;
    if (!side)
        return std::nullopt;
    return GridSignature{numbers[0].toDouble(), numbers[1].toDouble(), numbers[2].toDouble(),
                         numbers[3].toDouble(), *side};
}

size_t qHash(const GridSignature &signature, size_t seed)
{
    // -0 == 0 compares equal, so it must hash alike: adding 0.0 turns -0 into +0.
    return qHashMulti(seed, signature.cellWidth + 0.0, signature.cellHeight + 0.0,
                      signature.spacingWidth + 0.0, signature.spacingHeight + 0.0,
                      rawValue(signature.alignment));
}

} // namespace brivel
