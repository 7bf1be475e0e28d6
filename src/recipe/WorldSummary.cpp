// SPDX-License-Identifier: MIT
#include "recipe/WorldSummary.h"

namespace brivel {

QJsonObject WorldSummary::toJson() const
{
    QJsonObject json{{QLatin1String("name"), name}};
    if (wish)
        json.insert(QLatin1String("wish"), *wish);
    return json;
}

} // namespace brivel
