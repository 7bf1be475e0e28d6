// SPDX-License-Identifier: MIT
#include "account/AccountSession.h"

#include "ai/WireDecoding_p.h"

namespace brivel {

QJsonObject AccountSession::toJson() const
{
    return {{QStringLiteral("accessToken"), accessToken},
            {QStringLiteral("refreshToken"), refreshToken},
            {QStringLiteral("expiresAt"), expiresAt},
            {QStringLiteral("email"), email}};
}

std::optional<AccountSession> AccountSession::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    AccountSession session;
    const QJsonValue expiresAt = object.value(QStringLiteral("expiresAt"));
    if (!wire::requiredString(object, "accessToken", session.accessToken)
        || !wire::requiredString(object, "refreshToken", session.refreshToken)
        || !wire::requiredString(object, "email", session.email) || !expiresAt.isDouble())
        return std::nullopt;
    session.expiresAt = expiresAt.toDouble();
    return session;
}

} // namespace brivel
