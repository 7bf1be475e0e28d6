// SPDX-License-Identifier: MIT
#include "worlds/WebWorldObjects.h"

#include "ai/WireDecoding_p.h"

namespace brivel {

QJsonObject WebWorldObjects::Painted::toJson() const
{
    QJsonObject json{{QStringLiteral("role"), role}, {QStringLiteral("object"), object}};
    if (description)
        json.insert(QStringLiteral("description"), *description);
    return json;
}

std::optional<WebWorldObjects::Painted> WebWorldObjects::Painted::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    Painted painted;
    if (!wire::requiredString(object, "role", painted.role)
        || !wire::requiredString(object, "object", painted.object)
        || !wire::optionalString(object, "description", painted.description))
        return std::nullopt;
    return painted;
}

} // namespace brivel
