// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace brivel {

/// The signed-in account's session, as the sign-in and refresh answers bring it and as the
/// keyring keeps it (the same four members). Holds secrets: never log it, nor its tokens.
struct AccountSession
{
    QString accessToken;  // bearer token of the calls that need one
    QString refreshToken; // sent to "refresh-session" for a new session
    double expiresAt = 0; // seconds since 1970-01-01 00:00 UTC
    QString email;

    friend bool operator==(const AccountSession &, const AccountSession &) = default;

    QJsonObject toJson() const;
    /// None unless `json` is an object with string "accessToken", "refreshToken" and "email" and
    /// a number "expiresAt"; other members are ignored.
    static std::optional<AccountSession> fromJson(const QJsonValue &json);
};

} // namespace brivel
