// SPDX-License-Identifier: MIT
#include "account/AccountWorlds.h"

#include "account/AccountJson_p.h"

namespace brivel {

QJsonObject AccountWorlds::toJson() const
{
    QJsonObject json{{QStringLiteral("worlds"), accountjson::recordListJson(worlds)}};
    if (starters)
        json.insert(QStringLiteral("starters"), accountjson::recordListJson(*starters));
    return json;
}

std::optional<AccountWorlds> AccountWorlds::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    std::optional<QList<ClaimedWorld>> worlds;
    AccountWorlds answer;
    if (!accountjson::recordList(object, "worlds", true, worlds)
        || !accountjson::recordList(object, "starters", false, answer.starters))
        return std::nullopt;
    answer.worlds = std::move(*worlds);
    return answer;
}

} // namespace brivel
