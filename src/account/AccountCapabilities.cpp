// SPDX-License-Identifier: MIT
#include "account/AccountCapabilities.h"

namespace brivel {

QJsonObject AccountCapabilities::toJson() const
{
    return {{QStringLiteral("video"), video}};
}

std::optional<AccountCapabilities> AccountCapabilities::fromJson(const QJsonValue &json)
{
    const QJsonValue video = json.toObject().value(QStringLiteral("video"));
    if (!json.isObject() || !video.isBool())
        return std::nullopt;
    return AccountCapabilities{video.toBool()};
}

} // namespace brivel
