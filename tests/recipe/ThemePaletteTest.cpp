// SPDX-License-Identifier: MIT
#include "style/RecipeCoding.h"
#include "recipe/RecipeTestValues.h"
#include "recipe/ThemePalette.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::hex;
using ::testing::Pointee;

// The colours of the world used when nothing has been saved.
ThemePalette worldDefaultPalette()
{
    ThemePalette palette;
    palette.background = hex("#1C1C1E");
    palette.surface = hex("#2C2C2E99");
    palette.surfaceSecondary = hex("#3A3A3CB3");
    palette.textPrimary = hex("#FFFFFF");
    palette.textSecondary = hex("#EBEBF5");
    palette.accent = hex("#0A84FF");
    palette.selectionFill = hex("#00000047");
    palette.selectionStroke = hex("#FFFFFF66");
    palette.shadow = hex("#000000BF");
    return palette;
}

const QStringList kKeys{
    QStringLiteral("background"),       QStringLiteral("surface"),
    QStringLiteral("surfaceSecondary"), QStringLiteral("textPrimary"),
    QStringLiteral("textSecondary"),    QStringLiteral("accent"),
    QStringLiteral("selectionFill"),    QStringLiteral("selectionStroke"),
    QStringLiteral("shadow"),
};

TEST(ThemePaletteJson, RoundTripsAllNineColours)
{
    const ThemePalette palette = worldDefaultPalette();
    const QJsonObject json = palette.toJson();
    EXPECT_EQ(json.size(), 9);
    for (const QString &key : kKeys)
        EXPECT_TRUE(json.value(key).isString()) << key.toStdString();
    EXPECT_EQ(json.value(QStringLiteral("surface")).toString(), QStringLiteral("#2C2C2E99"));
    EXPECT_EQ(json.value(QStringLiteral("textPrimary")).toString(), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(ThemePalette::fromJson(json), palette);
}

TEST(ThemePaletteJson, IgnoresUnknownKeys)
{
    QJsonObject json = worldDefaultPalette().toJson();
    json.insert(QStringLiteral("glow"), QStringLiteral("#FF00FF"));
    json.insert(QStringLiteral("extra"), 12);
    EXPECT_EQ(ThemePalette::fromJson(json), worldDefaultPalette());
}

TEST(ThemePaletteJson, MalformedInputFailsNamingTheField)
{
    const QJsonObject good = worldDefaultPalette().toJson();
    const auto without = [&good](const char *key) {
        QJsonObject json = good;
        json.remove(QString::fromUtf8(key));
        return json;
    };
    const auto with = [&good](const char *key, const QJsonValue &value) {
        QJsonObject json = good;
        json.insert(QString::fromUtf8(key), value);
        return json;
    };
    struct Case
    {
        const char *name;
        QJsonValue json;
        QString path;
        QString detail;
    };
    const Case cases[] = {
        {"not an object", QJsonArray{}, QStringLiteral("palette"),
         QStringLiteral("expected an object, found an array")},
        {"a string", QStringLiteral("#FFFFFF"), QStringLiteral("palette"),
         QStringLiteral("expected an object, found a string")},
        {"null", QJsonValue(QJsonValue::Null), QStringLiteral("palette"),
         QStringLiteral("expected an object, found null")},
        {"missing shadow", without("shadow"), QStringLiteral("palette.shadow"),
         QStringLiteral("is missing")},
        {"missing background", without("background"), QStringLiteral("palette.background"),
         QStringLiteral("is missing")},
        {"null accent", with("accent", QJsonValue::Null), QStringLiteral("palette.accent"),
         QStringLiteral("is missing")},
        {"number surface", with("surface", 0x2C2C2E), QStringLiteral("palette.surface"),
         QStringLiteral("expected a string, found a number")},
        {"unparsable text colour", with("textPrimary", QStringLiteral("teal")),
         QStringLiteral("palette.textPrimary"),
         QStringLiteral("\u201Cteal\u201D is not a #RRGGBB or #RRGGBBAA color")},
        {"object colour", with("selectionFill", QJsonObject{{QStringLiteral("red"), 1}}),
         QStringLiteral("palette.selectionFill"),
         QStringLiteral("expected a string, found an object")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ThemePalette::fromJson(c.json, QStringLiteral("palette"));
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &e) {
            EXPECT_EQ(e.path(), c.path);
            EXPECT_EQ(e.detail(), c.detail);
        }
    }
}

TEST(ThemePaletteJson, TopLevelPathsHaveNoPrefix)
{
    QJsonObject json = worldDefaultPalette().toJson();
    json.remove(QStringLiteral("accent"));
    try {
        ThemePalette::fromJson(json);
        FAIL();
    } catch (const DecodingError &e) {
        EXPECT_EQ(e.path(), QStringLiteral("accent"));
    }
}

TEST(ThemePaletteEquality, ComparesEveryComponentOfEveryColour)
{
    ThemePalette other = worldDefaultPalette();
    EXPECT_EQ(other, worldDefaultPalette());
    EXPECT_EQ(qHash(other), qHash(worldDefaultPalette()));
    other.selectionFill = other.selectionFill.withAlpha(0.3);
    EXPECT_NE(other, worldDefaultPalette());
    other = worldDefaultPalette();
    other.shadow = hex("#000000BE");
    EXPECT_NE(other, worldDefaultPalette());
}

TEST(ThemePaletteSchema, IsAnObjectOfNineRequiredColourNodes)
{
    const JSONValue schema = ThemePalette::schema();
    EXPECT_THAT(schema.member(QStringLiteral("type")),
                Pointee(JSONValue(QStringLiteral("object"))));
    EXPECT_THAT(schema.member(QStringLiteral("additionalProperties")), Pointee(JSONValue(false)));
    EXPECT_EQ(schema.member(QStringLiteral("description")), nullptr);
    const JSONValue required(JSONValue::Array{
        QStringLiteral("accent"), QStringLiteral("background"), QStringLiteral("selectionFill"),
        QStringLiteral("selectionStroke"), QStringLiteral("shadow"), QStringLiteral("surface"),
        QStringLiteral("surfaceSecondary"), QStringLiteral("textPrimary"),
        QStringLiteral("textSecondary")});
    EXPECT_THAT(schema.member(QStringLiteral("required")), Pointee(required));

    const JSONValue *properties = schema.member(QStringLiteral("properties"));
    ASSERT_TRUE(properties && properties->objectValue());
    EXPECT_EQ(properties->objectValue()->size(), 9);
    for (const QString &key : kKeys) {
        SCOPED_TRACE(key.toStdString());
        const JSONValue *node = properties->member(key);
        ASSERT_NE(node, nullptr);
        EXPECT_THAT(node->member(QStringLiteral("type")),
                    Pointee(JSONValue(QStringLiteral("string"))));
        EXPECT_TRUE(node->member(QStringLiteral("description"))
                        ->stringValue()
                        ->startsWith(QStringLiteral("Hex color #RRGGBB or #RRGGBBAA. ")));
    }
    EXPECT_THAT(properties->member(QStringLiteral("textPrimary")),
                Pointee(ThemeColor::schema(QStringLiteral(
                    "Icon labels and clock. Must contrast with background and surface."))));
    EXPECT_THAT(properties->member(QStringLiteral("surfaceSecondary"))
                    ->member(QStringLiteral("description")),
                Pointee(JSONValue(QStringLiteral(
                    "Hex color #RRGGBB or #RRGGBBAA. Secondary panels and the rare zida."))));
}

} // namespace
} // namespace brivel
