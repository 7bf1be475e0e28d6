// SPDX-License-Identifier: MIT
#include "SchemaNodes.h"
#include "style/FontCatalog.h"
#include "recipe/ThemeChange.h"
#include "recipe/ThemeRecipe.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;
using test::nodeAt;
using test::strings;

JSONValue json(const char *text)
{
    const std::optional<JSONValue> value = JSONValue::parse(QByteArray(text));
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(JSONValue());
}

class ThemeChangeTest : public testing::Test
{
protected:
    const QList<FontFamily> m_catalog = FontCatalog::systemOnly().available;
    const QSet<QString> m_allowed = ThemeChange::allowedPaths(m_catalog);

    JSONValue apply(const QList<ThemeChange> &changes) const
    {
        return ThemeChange::apply(changes, m_allowed);
    }
};

TEST_F(ThemeChangeTest, ValueTextsBecomeJsonAndBareTextsBecomeStrings)
{
    // The quoted and the bare colour give the same patch.
    const JSONValue expected = json(R"({"palette": {"accent": "#1A2B3C"}})");
    EXPECT_EQ(apply({{u"palette.accent"_s, u"\"#1A2B3C\""_s}}), expected);
    EXPECT_EQ(apply({{u"palette.accent"_s, u"#1A2B3C"_s}}), expected);

    const struct
    {
        const char *path;
        const char *value;
        const char *patch;
    } cases[] = {
        {"icons.sizeScale", "1.2", R"({"icons": {"sizeScale": 1.2}})"},
        {"widget.showDate", "true", R"({"widget": {"showDate": true}})"},
        {"wallpaper.colors", R"(["#FFFFFF"])", R"({"wallpaper": {"colors": ["#FFFFFF"]}})"},
        {"typography.clock.family", "\"New York\"",
         R"({"typography": {"clock": {"family": "New York"}}})"},
        {"dock.labelFont.tracking", " -0.5 ", R"({"dock": {"labelFont": {"tracking": -0.5}}})"},
        // Not one JSON value: the text as it stands.
        {"name", "1, 2", R"({"name": "1, 2"})"},
        {"mood", "", R"({"mood": ""})"},
        {"art.motifs", R"(["gulls")", R"({"art": {"motifs": "[\"gulls\""}})"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(apply({{QString::fromUtf8(c.path), QString::fromUtf8(c.value)}}), json(c.patch))
            << c.path << " = " << c.value;
    }
}

TEST_F(ThemeChangeTest, ChangesMergeInListOrder)
{
    EXPECT_EQ(apply({}), JSONValue(JSONValue::Object()));

    EXPECT_EQ(apply({{u"icons.sizeScale"_s, u"1.2"_s}, {u"icons.shadow"_s, u"0.4"_s}}),
              json(R"({"icons": {"sizeScale": 1.2, "shadow": 0.4}})"));
    EXPECT_EQ(apply({{u"icons.sizeScale"_s, u"1.2"_s}, {u"icons.sizeScale"_s, u"0.8"_s}}),
              json(R"({"icons": {"sizeScale": 0.8}})"));
    // A null cancels the earlier change of that path and nothing else.
    EXPECT_EQ(apply({{u"icons.shadow"_s, u"0.4"_s}, {u"icons.shadow"_s, u"null"_s}}),
              json(R"({"icons": {}})"));
    EXPECT_EQ(apply({{u"grid.density"_s, u"\"compact\""_s},
                     {u"icons.shadow"_s, u"0.4"_s},
                     {u"icons.shadow"_s, u"null"_s}}),
              json(R"({"grid": {"density": "compact"}, "icons": {}})"));
    // An array value replaces, never merges.
    EXPECT_EQ(apply({{u"ambient.colors"_s, u"[\"#FFFFFF\", \"#000000\"]"_s},
                     {u"ambient.colors"_s, u"[\"#FF0000\"]"_s}}),
              json(R"({"ambient": {"colors": ["#FF0000"]}})"));
}

TEST_F(ThemeChangeTest, AnyPathOutsideTheLeavesFailsTheWholeList)
{
    const struct
    {
        const char *path;
        QSet<QString> allowed;
    } cases[] = {
        {"palette", m_allowed},        // a whole part
        {"palette.Accent", m_allowed}, // wrong case
        {"palette.accent.red", m_allowed},
        {".palette.accent", m_allowed},
        {"", m_allowed},
        {"palette.accent", {}}, // an empty set allows nothing
    };
    for (const auto &c : cases) {
        // The first change that is not allowed names the error; with an empty set that is the
        // first change of all.
        const QString path = c.allowed.isEmpty() ? u"icons.shadow"_s : QString::fromUtf8(c.path);
        try {
            ThemeChange::apply({{u"icons.shadow"_s, u"0.4"_s}, {QString::fromUtf8(c.path), u"1"_s}},
                               c.allowed);
            FAIL() << "accepted " << c.path;
        } catch (const ThemeChange::ChangeError &error) {
            EXPECT_EQ(error.reason(), ThemeChange::ChangeError::Reason::UnknownPath);
            EXPECT_EQ(error.path(), path);
            EXPECT_EQ(error.userMessage(), u"unknown path \u201C"_s + path + u"\u201D"_s);
            EXPECT_EQ(error, ThemeChange::ChangeError::unknownPath(path));
        }
    }
    EXPECT_EQ(ThemeChange::ChangeError::unknownPath(u"palette"_s).userMessage(),
              u"unknown path “palette”"_s);
    EXPECT_FALSE(ThemeChange::ChangeError::unknownPath(u"palette"_s)
                 == ThemeChange::ChangeError::unknownPath(u"grid"_s));
}

TEST_F(ThemeChangeTest, LeafPathsOfTheRecipeAreDepthFirstAndSorted)
{
    const QStringList paths = ThemeChange::leafPaths(ThemeRecipe::schema(m_catalog));
    ASSERT_GE(paths.size(), 4);
    EXPECT_EQ(paths.mid(0, 4), (QStringList{u"ambient.colors"_s, u"ambient.effect"_s,
                                            u"ambient.intensity"_s, u"art.focalPlacement"_s}));
    EXPECT_EQ(paths.last(), u"widget.showDate"_s);
    QStringList sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(paths, sorted);
    EXPECT_EQ(QSet<QString>(paths.cbegin(), paths.cend()).size(), paths.size());

    for (const QString &leaf :
         {u"wallpaper.colors"_s, u"art.requiredText"_s, u"art.subject"_s, u"dock.shelf"_s,
          u"dock.labelFont.tracking"_s, u"typography.label.family"_s, u"name"_s, u"mood"_s})
        EXPECT_TRUE(m_allowed.contains(leaf)) << leaf.toStdString();
    for (const QString &inner :
         {u"palette"_s, u"dock"_s, u"dock.labelFont"_s, u"typography.label"_s})
        EXPECT_FALSE(m_allowed.contains(inner)) << inner.toStdString();
    EXPECT_EQ(m_allowed.size(), paths.size());
}

TEST(ThemeChangeLeafPaths, NodesWithoutPropertiesAreLeaves)
{
    const JSONValue string = json(R"({"type": "string"})");
    EXPECT_EQ(ThemeChange::leafPaths(string), QStringList());
    EXPECT_EQ(ThemeChange::leafPaths(string, u"name"_s), QStringList{u"name"_s});

    // Only a node typed "object" with a "properties" object is descended into.
    EXPECT_EQ(ThemeChange::leafPaths(json(R"({"type": "object"})"), u"a"_s), QStringList{u"a"_s});
    EXPECT_EQ(ThemeChange::leafPaths(json(R"({"type": "object", "properties": []})"), u"a"_s),
              QStringList{u"a"_s});
    EXPECT_EQ(ThemeChange::leafPaths(json(R"({"properties": {"b": {}}})"), u"a"_s),
              QStringList{u"a"_s});
    EXPECT_EQ(ThemeChange::leafPaths(json(R"({"type": "array", "items": {"type": "object",
                                             "properties": {"b": {}}}})"),
                                     u"a"_s),
              QStringList{u"a"_s});
    EXPECT_EQ(ThemeChange::leafPaths(json(R"({"type": "object", "properties": {
                  "z": {"type": "number"},
                  "b": {"type": "object", "properties": {"y": {}, "c": {}}},
                  "a": {"type": "object", "properties": {}}}})")),
              (QStringList{u"b.c"_s, u"b.y"_s, u"z"_s}));
}

TEST_F(ThemeChangeTest, SchemaOffersEveryLeafPathAndDescribesTheValue)
{
    const JSONValue schema = ThemeChange::schema(m_catalog);
    EXPECT_EQ(nodeAt(schema, {u"type"_s}), JSONValue(u"object"_s));
    EXPECT_EQ(nodeAt(schema, {u"additionalProperties"_s}), JSONValue(false));
    EXPECT_EQ(schema.member(u"description"_s), nullptr);
    EXPECT_EQ(strings(nodeAt(schema, {u"required"_s})), (QStringList{u"path"_s, u"value"_s}));

    const JSONValue properties = nodeAt(schema, {u"properties"_s});
    const JSONValue path = nodeAt(properties, {u"path"_s});
    EXPECT_EQ(nodeAt(path, {u"type"_s}), JSONValue(u"string"_s));
    EXPECT_EQ(nodeAt(path, {u"description"_s}), JSONValue(u"The recipe field to change."_s));
    EXPECT_EQ(strings(nodeAt(path, {u"enum"_s})),
              ThemeChange::leafPaths(ThemeRecipe::schema(m_catalog)));

    EXPECT_EQ(
        nodeAt(properties, {u"value"_s}),
        json(
            R"({"type": "string", "description": "The new value as JSON text, e.g. \"#1A2B3C\" (quoted), 1.2, true, or [\"#FFFFFF\"]."})"));
}

TEST_F(ThemeChangeTest, PatchMergedIntoARecipeDecodesOrFailsAtTheField)
{
    const ThemeRecipe &current = ThemeRecipe::defaultRecipe();
    const JSONValue patch = apply({{u"palette.accent"_s, u"#1A2B3C"_s},
                                   {u"typography.clock.family"_s, u"\"New York\""_s},
                                   {u"dock.shelf"_s, u"\"wood\""_s}});
    const ThemeRecipe patched = ThemeRecipe::fromJson(
        JSONValue::fromQJson(current.toJson()).merged(patch).toQJson());
    ThemeRecipe expected = current;
    expected.palette.accent = *ThemeColor::initHex(u"#1A2B3C"_s);
    expected.typography.clock.family = FontFamily::NewYork;
    expected.dock->shelf = DockShelf::Wood;
    EXPECT_EQ(patched, expected);

    // A Dock made of one field is not a Dock: the other fields are required.
    ThemeRecipe withoutDock = current;
    withoutDock.dock.reset();
    const JSONValue shelfOnly = apply({{u"dock.shelf"_s, u"\"wood\""_s}});
    EXPECT_EQ(shelfOnly, json(R"({"dock": {"shelf": "wood"}})"));
    try {
        ThemeRecipe::fromJson(
            JSONValue::fromQJson(withoutDock.toJson()).merged(shelfOnly).toQJson());
        FAIL() << "a one-field dock decoded";
    } catch (const DecodingError &error) {
        EXPECT_EQ(error.path(), u"dock.shelfColor"_s);
    }

    // A wrong type is left for the decoder to catch.
    const JSONValue numberColour = apply({{u"palette.accent"_s, u"5"_s}});
    EXPECT_THROW(ThemeRecipe::fromJson(
                     JSONValue::fromQJson(current.toJson()).merged(numberColour).toQJson()),
                 DecodingError);
}

TEST(ThemeChangeRecord, JsonFormAndNest)
{
    const ThemeChange change{u"icons.shadow"_s, u"0.4"_s};
    const QJsonObject encoded = change.toJson();
    EXPECT_EQ(encoded, (QJsonObject{{u"path"_s, u"icons.shadow"_s}, {u"value"_s, u"0.4"_s}}));
    EXPECT_EQ(ThemeChange::fromJson(encoded), change);
    EXPECT_NE(change, (ThemeChange{u"icons.shadow"_s, u"0.5"_s}));

    const struct
    {
        QJsonValue json;
        QString path;
    } malformed[] = {
        {QJsonValue(u"icons.shadow"_s), u"change"_s},
        {QJsonObject{{u"value"_s, u"0.4"_s}}, u"change.path"_s},
        {QJsonObject{{u"path"_s, u"icons.shadow"_s}}, u"change.value"_s},
        {QJsonObject{{u"path"_s, u"icons.shadow"_s}, {u"value"_s, 0.4}}, u"change.value"_s},
        {QJsonObject{{u"path"_s, QJsonValue::Null}, {u"value"_s, u"0.4"_s}}, u"change.path"_s},
    };
    for (const auto &c : malformed) {
        try {
            ThemeChange::fromJson(c.json, u"change"_s);
            FAIL() << c.path.toStdString();
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.path(), c.path);
        }
    }

    EXPECT_EQ(ThemeChange::nest({}, JSONValue(2)), JSONValue(2));
    EXPECT_EQ(ThemeChange::nest({u"a"_s, u"b"_s}, JSONValue(true)), json(R"({"a": {"b": true}})"));
}

} // namespace
} // namespace brivel
