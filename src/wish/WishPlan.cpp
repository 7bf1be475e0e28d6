// SPDX-License-Identifier: MIT
#include "wish/WishPlan.h"

#include "style/ToolInputDecoding.h"
#include "style/RecipeCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace brivel {

using namespace Qt::StringLiterals;

namespace {

const QString kPlanAction = u"action"_s;
const QString kPlanRecipe = u"recipe"_s;
const QString kPlanPatch = u"patch"_s;
const QString kPlanWorldQuery = u"worldQuery"_s;
const QString kPlanReply = u"reply"_s;

// One "}" or "]" too many per nesting level is the usual slip of a model that writes a nested
// value as text; three cover the deepest the recipe goes without accepting arbitrary tails.
constexpr int kPlanTextAttempts = 4;

QList<ThemeChange> planChangesFromJson(const QJsonValue &json, const QString &path)
{
    if (!json.isArray())
        RecipeJson::fail(path, u"expected an array"_s);
    const QJsonArray array = json.toArray();
    QList<ThemeChange> changes;
    changes.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        changes.append(ThemeChange::fromJson(array.at(i), path + u"[%1]"_s.arg(i)));
    return changes;
}

// A nested value the model sent as JSON text: each attempt that fails for a text ending in a
// closing bracket drops that bracket and tries again; the last failure is the one reported.
template<typename Value, typename Reader>
Value planValueFromText(const QString &text, const QString &path, const Reader &read)
{
    QString candidate = text.trimmed();
    for (int attempt = 1;; ++attempt) {
        try {
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(candidate.toUtf8(), &parseError);
            if (parseError.error != QJsonParseError::NoError)
                RecipeJson::fail(path, u"is not valid JSON text ("_s + parseError.errorString()
                                           + u" at offset %1)"_s.arg(parseError.offset));
            const QJsonValue value = document.isArray() ? QJsonValue(document.array())
                                                        : QJsonValue(document.object());
            return read(value, path);
        } catch (const DecodingError &) {
            const bool endsInBracket = candidate.endsWith(u'}') || candidate.endsWith(u']');
            if (attempt == kPlanTextAttempts || candidate.isEmpty() || !endsInBracket)
                throw;
            candidate.chop(1);
            candidate = candidate.trimmed();
        }
    }
}

// "recipe" and "patch": absent or null is none, a string is JSON text, anything else the value.
template<typename Value, typename Reader>
std::optional<Value> planNestedValue(const QJsonObject &object, const QString &key,
                                     const Reader &read)
{
    const std::optional<QJsonValue> value = RecipeJson::optional(object, key);
    if (!value)
        return std::nullopt;
    if (value->isString())
        return planValueFromText<Value>(value->toString(), key, read);
    return read(*value, key);
}

} // namespace

QJsonObject WishPlan::toJson() const
{
    QJsonObject json{{kPlanAction, rawValue(action)}, {kPlanReply, reply}};
    if (recipe)
        json.insert(kPlanRecipe, recipe->toJson());
    if (patch) {
        QJsonArray changes;
        for (const ThemeChange &change : *patch)
            changes.append(change.toJson());
        json.insert(kPlanPatch, changes);
    }
    if (worldQuery)
        json.insert(kPlanWorldQuery, *worldQuery);
    return json;
}

WishPlan WishPlan::fromJson(const QJsonValue &json)
{
    const QJsonObject object = RecipeJson::object(json, {});
    WishPlan plan;
    plan.action = RecipeJson::enumAt<WishAction>(object, kPlanAction, {});
    plan.reply = RecipeJson::stringAt(object, kPlanReply, {});
    plan.recipe = planNestedValue<ThemeRecipe>(object, kPlanRecipe,
                                               [](const QJsonValue &value, const QString &path) {
                                                   return ThemeRecipe::fromJson(value, path);
                                               });
    plan.patch = planNestedValue<QList<ThemeChange>>(object, kPlanPatch, planChangesFromJson);
    if (const std::optional<QJsonValue> query = RecipeJson::optional(object, kPlanWorldQuery))
        plan.worldQuery = RecipeJson::string(*query, kPlanWorldQuery);
    return plan;
}

JSONValue WishPlan::schema(const QList<FontFamily> &catalog)
{
    const JSONValue::Object properties{
        {kPlanAction,
         enumSchema<WishAction>(
             u"applyTheme = a new look (send recipe); patchTheme = adjust the current look (send "
             u"patch); applyWorld = bring back a look from the user's My Worlds (send worldQuery); "
             u"undo = go back to the previous look; reset = the user's original desktop; "
             u"bringToLife = animate the current painting (Living Worlds); unsupported = anything "
             u"else."_s)},
        {kPlanRecipe, ThemeRecipe::schema(catalog)},
        {kPlanPatch, JSONValue::arraySchema(ThemeChange::schema(catalog),
                                            u"For patchTheme: only the fields that change."_s)},
        {kPlanWorldQuery,
         schemaLeaf(
             u"string"_s,
             u"For applyWorld: the words that name one of the user's saved worlds, e.g. \"cabin\"."_s)},
        {kPlanReply,
         schemaLeaf(u"string"_s, u"One short, warm sentence for the user (at most "_s
                                     + QString::number(replyLength) + u" characters)."_s)},
    };
    return JSONValue::objectSchema(properties, {kPlanAction, kPlanReply});
}

QString WishPlan::toolName()
{
    return u"plan_wish"_s;
}

AnthropicTool WishPlan::tool(const QList<FontFamily> &catalog)
{
    return AnthropicTool{toolName(),
                         u"Record the plan for the user's wish. Always call this exactly once. "
                         u"`recipe` is a JSON object (never a string)."_s,
                         schema(catalog)};
}

WishPlan decodeWishPlan(const JSONValue &input)
{
    return decodeToolInput<WishPlan>(input);
}

} // namespace brivel
