// SPDX-License-Identifier: MIT
#pragma once

#include "account/ClaimedWorld.h"
#include "account/StarterWorld.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <optional>

namespace brivel {

/// The answer of "claim-worlds": the account's claimed worlds in server order, and the starter
/// worlds (none when the answer has no "starters", an empty list for "starters": []).
struct AccountWorlds
{
    QList<ClaimedWorld> worlds;
    std::optional<QList<StarterWorld>> starters;

    friend bool operator==(const AccountWorlds &, const AccountWorlds &) = default;

    QJsonObject toJson() const;
    /// None when "worlds" is missing or any world or starter is unreadable.
    static std::optional<AccountWorlds> fromJson(const QJsonValue &json);
};

} // namespace brivel
