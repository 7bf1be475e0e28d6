// SPDX-License-Identifier: MIT
#include "recipe/ThemeChange.h"

#include "style/RecipeCoding.h"
#include "recipe/ThemeRecipe.h"

#include <algorithm>

namespace brivel {

using namespace Qt::StringLiterals;

namespace {
const QString kPath = u"path"_s;
const QString kValue = u"value"_s;
} // namespace

ThemeChange::ChangeError::ChangeError(Reason reason, const QString &path, const QString &text)
    : Error(Kind::Invalid, text)
    , m_reason(reason)
    , m_path(path)
{
}

ThemeChange::ChangeError ThemeChange::ChangeError::unknownPath(const QString &path)
{
    return ChangeError(Reason::UnknownPath, path, u"unknown path \u201C"_s + path + u"\u201D"_s);
}

QJsonObject ThemeChange::toJson() const
{
    return QJsonObject{{kPath, path}, {kValue, value}};
}

ThemeChange ThemeChange::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    ThemeChange change;
    change.path = RecipeJson::stringAt(object, kPath, path);
    change.value = RecipeJson::stringAt(object, kValue, path);
    return change;
}

QStringList ThemeChange::leafPaths(const JSONValue &node, const QString &prefix)
{
    const JSONValue *type = node.member(u"type"_s);
    const JSONValue *properties = node.member(u"properties"_s);
    const bool isObjectNode = type && type->stringValue() == u"object"_s && properties
                              && properties->objectValue();
    if (!isObjectNode)
        return prefix.isEmpty() ? QStringList() : QStringList{prefix};

    // The keys are sorted explicitly: the order is part of the contract (the model sees it in
    // the change schema), not a side effect of the map type that holds them.
    const JSONValue::Object &children = *properties->objectValue();
    QStringList keys = children.keys();
    std::sort(keys.begin(), keys.end());
    QStringList paths;
    for (const QString &key : std::as_const(keys)) {
        const QString childPrefix = prefix.isEmpty() ? key : prefix + u'.' + key;
        paths.append(leafPaths(children.value(key), childPrefix));
    }
    return paths;
}

QSet<QString> ThemeChange::allowedPaths(const QList<FontFamily> &catalog)
{
    const QStringList paths = leafPaths(ThemeRecipe::schema(catalog));
    return QSet<QString>(paths.cbegin(), paths.cend());
}

JSONValue ThemeChange::schema(const QList<FontFamily> &catalog)
{
    const QStringList paths = leafPaths(ThemeRecipe::schema(catalog));
    const JSONValue::Object properties{
        {kPath, JSONValue::stringEnumSchema(paths, u"The recipe field to change."_s)},
        {kValue,
         JSONValue::Object{
             {u"type"_s, u"string"_s},
             {u"description"_s,
              u"The new value as JSON text, e.g. \"#1A2B3C\" (quoted), 1.2, true, or [\"#FFFFFF\"]."_s}}},
    };
    return JSONValue::objectSchema(properties, {kPath, kValue});
}

JSONValue ThemeChange::apply(const QList<ThemeChange> &changes, const QSet<QString> &allowedPaths)
{
    JSONValue patch{JSONValue::Object()};
    for (const ThemeChange &change : changes) {
        if (!allowedPaths.contains(change.path))
            throw ChangeError::unknownPath(change.path);
        // Models often forget the quotes around a colour or a word; a text that is not JSON is
        // meant as that text, so it becomes a string rather than a failure.
        const JSONValue value =
            JSONValue::parse(change.value.toUtf8()).value_or(JSONValue(change.value));
        const QStringList components = change.path.split(u'.', Qt::SkipEmptyParts);
        patch = patch.merged(nest(components, value));
    }
    return patch;
}

JSONValue ThemeChange::nest(const QStringList &components, const JSONValue &value)
{
    JSONValue nested = value;
    for (auto it = components.crbegin(); it != components.crend(); ++it)
        nested = JSONValue(JSONValue::Object{{*it, nested}});
    return nested;
}

} // namespace brivel
