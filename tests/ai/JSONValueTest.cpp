// SPDX-License-Identifier: MIT
#include "style/JSONValue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

namespace brivel {
namespace {

using ::testing::Pointee;

// Regression (issue 14): a pointer taken from a temporary value dangled by the next statement.
// Every accessor that points into a value is callable on a named value only.
template<typename V>
concept PointsIntoIt = requires(V &&value)
{
    std::forward<V>(value).arrayValue();
    std::forward<V>(value).objectValue();
    std::forward<V>(value).member(QString());
};
static_assert(PointsIntoIt<const JSONValue &>);
static_assert(PointsIntoIt<JSONValue &>);
static_assert(!PointsIntoIt<JSONValue>);
static_assert(!PointsIntoIt<const JSONValue>);

JSONValue parsed(const char *json)
{
    const auto value = JSONValue::parse(QByteArray(json));
    EXPECT_TRUE(value.has_value()) << json;
    return value.value_or(JSONValue());
}

TEST(JSONValue, DecodesEachKindAndComparesNumbersAsDoubles)
{
    EXPECT_EQ(parsed("1").kind(), JSONValue::Kind::Number);
    EXPECT_EQ(parsed("true").kind(), JSONValue::Kind::Bool);
    EXPECT_EQ(parsed("\"1\"").kind(), JSONValue::Kind::String);
    EXPECT_EQ(parsed("null").kind(), JSONValue::Kind::Null);
    EXPECT_FALSE(JSONValue::parse("{oops").has_value());
    EXPECT_EQ(JSONValue(0.0), JSONValue(-0.0));
    EXPECT_EQ(qHash(JSONValue(0.0)), qHash(JSONValue(-0.0)));
    EXPECT_EQ(parsed(R"({"a":1,"b":[true,null]})"), parsed(R"({"b":[true,null],"a":1.0})"));
    EXPECT_EQ(qHash(parsed(R"({"a":1,"b":2})")), qHash(parsed(R"({"b":2,"a":1})")));
    EXPECT_EQ(JSONValue::fromQJson(JSONValue(1).toQJson()), JSONValue(1));
    const JSONValue text(QStringLiteral("x"));
    const JSONValue array(JSONValue::Array{1});
    EXPECT_EQ(text.member(QStringLiteral("x")), nullptr);
    EXPECT_EQ(array.member(QStringLiteral("0")), nullptr);
}

TEST(JSONValue, SchemaBuildersSortRequiredAndForbidExtras)
{
    const JSONValue node = JSONValue::objectSchema(
        {{QStringLiteral("b"), JSONValue()}, {QStringLiteral("a"), JSONValue()}},
        {QStringLiteral("b"), QStringLiteral("a")});
    EXPECT_THAT(node.member(QStringLiteral("required")),
                Pointee(JSONValue(JSONValue::Array{"a", "b"})));
    EXPECT_THAT(node.member(QStringLiteral("additionalProperties")), Pointee(JSONValue(false)));
    EXPECT_EQ(node.member(QStringLiteral("description")), nullptr);
    const JSONValue described = JSONValue::objectSchema({}, {}, QStringLiteral("d"));
    EXPECT_THAT(described.member(QStringLiteral("description")), Pointee(JSONValue("d")));

    const JSONValue enumNode = JSONValue::stringEnumSchema(
        {QStringLiteral("z"), QStringLiteral("a"), QStringLiteral("z")}, QStringLiteral("pick"));
    EXPECT_THAT(enumNode.member(QStringLiteral("enum")),
                Pointee(JSONValue(JSONValue::Array{"z", "a", "z"})));
    const JSONValue arrayNode = JSONValue::arraySchema(JSONValue("item"), QStringLiteral("list"));
    EXPECT_THAT(arrayNode.member(QStringLiteral("items")), Pointee(JSONValue("item")));
}

TEST(JSONValue, MergesByTheMergePatchRules)
{
    struct Case
    {
        const char *target, *patch, *want;
    };
    const Case cases[] = {
        {R"({"a":{"b":1,"c":2}})", R"({"a":{"c":null,"d":3}})", R"({"a":{"b":1,"d":3}})"},
        {R"({"a":1})", "null", "null"},
        {"5", R"({"x":{"y":null,"z":1}})", R"({"x":{"z":1}})"},
        {R"({"a":[1,2]})", R"({"a":[3]})", R"({"a":[3]})"},
        {R"({"a":1})", R"({"missing":null})", R"({"a":1})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.patch);
        EXPECT_EQ(parsed(c.target).merged(parsed(c.patch)), parsed(c.want));
    }
}

TEST(JSONValue, TextHasSortedKeysAndPlainSlashes)
{
    const JSONValue value = parsed(R"({"b":"a/b","a":[1,2.5]})");
    EXPECT_EQ(jsonString(value, false), QStringLiteral(R"({"a":[1,2.5],"b":"a/b"})"));
    EXPECT_EQ(jsonString(value, true),
              QStringLiteral("{\n  \"a\" : [\n    1,\n    2.5\n  ],\n  \"b\" : \"a/b\"\n}"));
}

} // namespace
} // namespace brivel
