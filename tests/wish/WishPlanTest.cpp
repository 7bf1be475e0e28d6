// SPDX-License-Identifier: MIT
#include "wish/WishPlan.h"

#include "wish/WishTestRecipes.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace brivel {

using namespace Qt::StringLiterals;

namespace {

const QList<FontFamily> &planFonts()
{
    static const QList<FontFamily> fonts = FontCatalog::systemOnly().available;
    return fonts;
}

QJsonObject planInput(const char *action, const QJsonObject &extra = {})
{
    QJsonObject json = extra;
    json.insert(u"action"_s, QString::fromUtf8(action));
    json.insert(u"reply"_s, u"Here it is."_s);
    return json;
}

const QString kPatchText = uR"([{"path": "palette.accent", "value": "\"#1A2B3C\""}])"_s;

} // namespace

TEST(WishPlanSchema, ToolAndTopLevelNodes)
{
    const AnthropicTool tool = WishPlan::tool(planFonts());
    EXPECT_EQ(tool.name, u"plan_wish"_s);
    EXPECT_EQ(tool.description,
              u"Record the plan for the user's wish. Always call this exactly once. "
              u"`recipe` is a JSON object (never a string)."_s);
    const JSONValue &schema = tool.inputSchema;
    EXPECT_EQ(schema, WishPlan::schema(planFonts()));
    EXPECT_EQ(schema.member(u"type"_s)->stringValue(), u"object"_s);
    EXPECT_EQ(*schema.member(u"required"_s), JSONValue(JSONValue::Array{u"action"_s, u"reply"_s}));
    EXPECT_EQ(*schema.member(u"additionalProperties"_s), JSONValue(false));

    const JSONValue &properties = *schema.member(u"properties"_s);
    EXPECT_EQ(properties.objectValue()->keys(),
              (QStringList{u"action"_s, u"patch"_s, u"recipe"_s, u"reply"_s, u"worldQuery"_s}));
    EXPECT_EQ(
        *properties.member(u"action"_s)->member(u"enum"_s),
        JSONValue(JSONValue::Array{u"applyTheme"_s, u"patchTheme"_s, u"applyWorld"_s, u"undo"_s,
                                   u"reset"_s, u"unsupported"_s, u"bringToLife"_s}));
    EXPECT_EQ(properties.member(u"reply"_s)->member(u"description"_s)->stringValue(),
              u"One short, warm sentence for the user (at most 220 characters)."_s);
    EXPECT_EQ(*properties.member(u"recipe"_s), ThemeRecipe::schema(planFonts()));
    EXPECT_EQ(*properties.member(u"patch"_s)->member(u"items"_s), ThemeChange::schema(planFonts()));
    EXPECT_EQ(properties.member(u"worldQuery"_s)->member(u"type"_s)->stringValue(), u"string"_s);
}

TEST(WishPlanDecoding, NestedValuesAsObjectsOrAsTextWithStrayClosingBrackets)
{
    const ThemeRecipe recipe = test::wishTestRecipe();
    const QString text = test::recipeText(recipe);
    const QList<ThemeChange> changes{{u"palette.accent"_s, u"\"#1A2B3C\""_s}};

    struct Case
    {
        const char *name;
        QJsonObject input;
        std::optional<ThemeRecipe> recipe;
        std::optional<QList<ThemeChange>> patch;
    };
    const Case cases[] = {
        {"recipe object", planInput("applyTheme", {{u"recipe"_s, recipe.toJson()}}), recipe, {}},
        {"recipe text", planInput("applyTheme", {{u"recipe"_s, text}}), recipe, {}},
        {"recipe text padded",
         planInput("applyTheme", {{u"recipe"_s, u"\n  "_s + text + u" \n"_s}}),
         recipe,
         {}},
        {"recipe text + }}", planInput("applyTheme", {{u"recipe"_s, text + u"}}"_s}}), recipe, {}},
        {"recipe text + } ]\\n}",
         planInput("applyTheme", {{u"recipe"_s, text + u"} ]\n}"_s}}),
         recipe,
         {}},
        {"recipe null", planInput("applyTheme", {{u"recipe"_s, QJsonValue::Null}}), {}, {}},
        {"patch text + ]",
         planInput("patchTheme", {{u"patch"_s, kPatchText + u"]"_s}}),
         {},
         changes},
        {"patch list",
         planInput("patchTheme", {{u"patch"_s, QJsonArray{changes[0].toJson()}}}),
         {},
         changes},
        {"undo alone", planInput("undo"), {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const WishPlan plan = WishPlan::fromJson(c.input);
            EXPECT_EQ(plan.recipe, c.recipe);
            EXPECT_EQ(plan.patch, c.patch);
            EXPECT_FALSE(plan.worldQuery);
            EXPECT_EQ(plan.reply, u"Here it is."_s);
        } catch (const DecodingError &error) {
            ADD_FAILURE() << error.userMessage().toStdString();
        }
    }
}

TEST(WishPlanDecoding, FailuresFailTheWholePlan)
{
    const QString text = test::recipeText(test::wishTestRecipe());
    QJsonObject noReply = planInput("undo");
    noReply.remove(u"reply"_s);

    struct Case
    {
        const char *name;
        QJsonObject input;
        const char *failingPath;
    };
    const Case cases[] = {
        {"recipe text + )", planInput("applyTheme", {{u"recipe"_s, text + u")"_s}}), "recipe"},
        {"recipe text + four }", planInput("applyTheme", {{u"recipe"_s, text + u"}}}}"_s}}),
         "recipe"},
        {"recipe text of a list", planInput("applyTheme", {{u"recipe"_s, u"[]"_s}}), "recipe"},
        {"empty recipe text", planInput("applyTheme", {{u"recipe"_s, u"  "_s}}), "recipe"},
        {"recipe object missing a part",
         planInput("applyTheme", {{u"recipe"_s, QJsonObject{{u"name"_s, u"x"_s}}}}), "recipe.mood"},
        {"patch value a number",
         planInput("patchTheme", {{u"patch"_s, QJsonArray{QJsonObject{
                                                   {u"path"_s, u"typography.clock.sizeScale"_s},
                                                   {u"value"_s, 1.2}}}}}),
         "patch[0].value"},
        {"action in the wrong case", planInput("applytheme"), "action"},
        {"no reply", noReply, "reply"},
        {"world query a number", planInput("applyWorld", {{u"worldQuery"_s, 3}}), "worldQuery"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            WishPlan::fromJson(c.input);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.path(), QString::fromUtf8(c.failingPath))
                << error.userMessage().toStdString();
        }
    }
}

TEST(WishPlanDecoding, ToolInputRoundTripsThroughTheEncoding)
{
    WishPlan plan;
    plan.action = WishAction::PatchTheme;
    plan.recipe = test::wishTestRecipe();
    plan.patch = QList<ThemeChange>{{u"palette.accent"_s, u"#1A2B3C"_s}};
    plan.worldQuery = u"cabin"_s;
    plan.reply = u"Done."_s;

    const QJsonObject json = plan.toJson();
    EXPECT_EQ(decodeWishPlan(JSONValue::fromQJson(json)), plan);

    WishPlan bare;
    bare.action = WishAction::Reset;
    bare.reply = u"Back to your desktop."_s;
    EXPECT_EQ(bare.toJson().keys(), (QStringList{u"action"_s, u"reply"_s}));
    EXPECT_EQ(decodeWishPlan(JSONValue::fromQJson(bare.toJson())), bare);
}

} // namespace brivel
