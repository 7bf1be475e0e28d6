// SPDX-License-Identifier: MIT
#include "account/ClaimedWorld.h"

#include "account/AccountJson_p.h"
#include "ai/WireDecoding_p.h"

namespace brivel {

QJsonObject ClaimedWorld::Frame::toJson() const
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("light"), light},
            {QStringLiteral("body"), body},
            {QStringLiteral("dark"), dark}};
}

std::optional<ClaimedWorld::Frame> ClaimedWorld::Frame::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    Frame frame;
    if (!wire::requiredString(object, "name", frame.name)
        || !wire::requiredString(object, "light", frame.light)
        || !wire::requiredString(object, "body", frame.body)
        || !wire::requiredString(object, "dark", frame.dark))
        return std::nullopt;
    return frame;
}

QJsonObject ClaimedWorld::Layout::toJson() const
{
    return {{QStringLiteral("columns"), columns},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("cellPixels"), cellPixels},
            {QStringLiteral("count"), count}};
}

std::optional<ClaimedWorld::Layout> ClaimedWorld::Layout::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    Layout layout;
    if (!accountjson::requiredInt(object, "columns", layout.columns)
        || !accountjson::requiredInt(object, "rows", layout.rows)
        || !accountjson::requiredInt(object, "cellPixels", layout.cellPixels)
        || !accountjson::requiredInt(object, "count", layout.count))
        return std::nullopt;
    return layout;
}

QString ClaimedWorld::displayName() const
{
    if (const JSONValue *name = recipe.member(QStringLiteral("name")))
        if (const std::optional<QString> text = name->stringValue())
            return *text;
    return wish;
}

QJsonObject ClaimedWorld::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("wish"), wish},
                     {QStringLiteral("recipe"), recipe.toQJson()},
                     {QStringLiteral("source"), source},
                     {QStringLiteral("createdAt"), createdAt},
                     {QStringLiteral("art"), accountjson::stringMapJson(art)}};
    if (frame)
        json.insert(QStringLiteral("frame"), frame->toJson());
    if (subjects)
        json.insert(QStringLiteral("subjects"), QJsonArray::fromStringList(*subjects));
    if (objects)
        json.insert(QStringLiteral("objects"), accountjson::recordListJson(*objects));
    if (objectLayouts)
        json.insert(QStringLiteral("objectLayouts"), accountjson::recordListJson(*objectLayouts));
    return json;
}

std::optional<ClaimedWorld> ClaimedWorld::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    ClaimedWorld world;
    // The recipe may be any JSON value, null included, but it must be there.
    if (!object.contains(QStringLiteral("recipe")))
        return std::nullopt;
    world.recipe = JSONValue::fromQJson(object.value(QStringLiteral("recipe")));
    const QJsonValue frame = object.value(QStringLiteral("frame"));
    if (!frame.isUndefined() && !frame.isNull()) {
        world.frame = Frame::fromJson(frame);
        if (!world.frame)
            return std::nullopt;
    }
    if (!wire::requiredString(object, "id", world.id)
        || !wire::requiredString(object, "wish", world.wish)
        || !wire::requiredString(object, "source", world.source)
        || !wire::requiredString(object, "createdAt", world.createdAt)
        || !accountjson::optionalStringList(object, "subjects", world.subjects)
        || !accountjson::recordList(object, "objects", false, world.objects)
        || !accountjson::recordList(object, "objectLayouts", false, world.objectLayouts)
        || !accountjson::requiredStringMap(object, "art", world.art))
        return std::nullopt;
    return world;
}

} // namespace brivel
