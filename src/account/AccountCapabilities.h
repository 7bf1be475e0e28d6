// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace brivel {

/// The answer of "ai-proxy/capabilities".
struct AccountCapabilities
{
    bool video = false; // the account may make living worlds through the proxy's video model

    friend bool operator==(const AccountCapabilities &, const AccountCapabilities &) = default;

    QJsonObject toJson() const;
    /// None unless "video" is a boolean.
    static std::optional<AccountCapabilities> fromJson(const QJsonValue &json);
};

} // namespace brivel
