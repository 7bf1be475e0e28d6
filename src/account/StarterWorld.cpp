// SPDX-License-Identifier: MIT
#include "account/StarterWorld.h"

#include "account/AccountJson_p.h"
#include "ai/WireDecoding_p.h"

namespace brivel {

QJsonObject StarterWorld::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("slug"), slug},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("recipe"), recipe.toQJson()},
                     {QStringLiteral("art"), accountjson::stringMapJson(art)}};
    if (wish)
        json.insert(QStringLiteral("wish"), *wish);
    if (sort)
        json.insert(QStringLiteral("sort"), *sort);
    return json;
}

std::optional<StarterWorld> StarterWorld::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    if (!object.contains(QStringLiteral("recipe")))
        return std::nullopt;
    StarterWorld world;
    world.recipe = JSONValue::fromQJson(object.value(QStringLiteral("recipe")));
    if (!wire::requiredString(object, "id", world.id)
        || !wire::requiredString(object, "slug", world.slug)
        || !wire::requiredString(object, "name", world.name)
        || !wire::optionalString(object, "wish", world.wish)
        || !wire::optionalInteger(object, "sort", world.sort)
        || !accountjson::requiredStringMap(object, "art", world.art))
        return std::nullopt;
    return world;
}

} // namespace brivel
