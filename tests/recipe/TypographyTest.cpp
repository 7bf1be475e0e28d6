// SPDX-License-Identifier: MIT
#include "style/FontCatalog.h"
#include "recipe/RecipeTestValues.h"
#include "recipe/SchemaNodes.h"
#include "recipe/ThemeTypography.h"
#include "support/LocaleScope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace brivel {
namespace {

using test::LocaleScope;
using test::parsedValue;
using test::property;
using ::testing::Pointee;

constexpr const char *kLabelFont = R"({"family": "Avenir Next", "weight": "medium",
    "sizeScale": 1, "letterCase": "asIs", "tracking": 0})";

QJsonObject typographyJson()
{
    return parsedValue(R"({
        "label": {"family": "Avenir Next", "weight": "medium", "sizeScale": 1,
                  "letterCase": "asIs", "tracking": 0},
        "widget": {"family": "Chalkboard SE", "weight": "light", "sizeScale": 0.9,
                   "letterCase": "uppercase", "tracking": 1.5},
        "clock": {"family": "SF Mono", "weight": "heavy", "sizeScale": 1.5,
                  "letterCase": "lowercase", "tracking": -0.5}})")
        .toObject();
}

// `json` with the member at `path` (keys joined by dots) replaced, or removed when `value` is
// undefined.
QJsonObject with(QJsonObject json, const QString &path, const QJsonValue &value)
{
    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0) {
        if (value.isUndefined())
            json.remove(path);
        else
            json.insert(path, value);
        return json;
    }
    const QString key = path.left(dot);
    json.insert(key, with(json.value(key).toObject(), path.mid(dot + 1), value));
    return json;
}

QStringList enumOf(const JSONValue &node)
{
    QStringList values;
    for (const JSONValue &value : *node.member(u"enum"_s)->arrayValue())
        values.append(*value.stringValue());
    return values;
}

TEST(ThemeFont, DecodesAndEncodesEveryKey)
{
    const ThemeFont font = ThemeFont::fromJson(parsedValue(kLabelFont));
    EXPECT_EQ(font,
              (ThemeFont{FontFamily::AvenirNext, ThemeFontWeight::Medium, 1, LetterCase::AsIs, 0}));
    EXPECT_EQ(font.toJson(), parsedValue(kLabelFont).toObject());

    // The family travels as its name, never as the case name.
    const ThemeFont chalk{FontFamily::ChalkboardSE, ThemeFontWeight::Heavy, 1.25,
                          LetterCase::Lowercase, -1};
    EXPECT_EQ(chalk.toJson().value(u"family"_s), QJsonValue(u"Chalkboard SE"_s));
    EXPECT_EQ(chalk.toJson().value(u"letterCase"_s), QJsonValue(u"lowercase"_s));
    EXPECT_EQ(ThemeFont::fromJson(chalk.toJson()), chalk);

    // Members the record does not know are ignored.
    QJsonObject extra = parsedValue(kLabelFont).toObject();
    extra.insert(u"italic"_s, true);
    EXPECT_EQ(ThemeFont::fromJson(extra), font);
}

TEST(ThemeTypography, RoundTripsItsThreeFonts)
{
    const ThemeTypography typography = ThemeTypography::fromJson(typographyJson());
    EXPECT_EQ(typography.widget, (ThemeFont{FontFamily::ChalkboardSE, ThemeFontWeight::Light, 0.9,
                                            LetterCase::Uppercase, 1.5}));
    EXPECT_EQ(typography.clock, (ThemeFont{FontFamily::SfMono, ThemeFontWeight::Heavy, 1.5,
                                           LetterCase::Lowercase, -0.5}));
    EXPECT_EQ(typography.toJson(), typographyJson());
    EXPECT_EQ(ThemeTypography::fromJson(typography.toJson()), typography);
}

struct MalformedFontCase
{
    const char *name;
    QJsonValue input;
    const char *path;
};

TEST(ThemeTypography, MalformedInputFailsNamingTheField)
{
    const QJsonObject good = typographyJson();
    const MalformedFontCase cases[] = {
        {"not an object", QJsonArray{1, 2}, "typography"},
        {"null", QJsonValue::Null, "typography"},
        {"text", u"SF Pro"_s, "typography"},
        {"font as text", with(good, u"label"_s, u"Futura"_s), "typography.label"},
        {"font null", with(good, u"clock"_s, QJsonValue::Null), "typography.clock"},
        {"font missing", with(good, u"widget"_s, QJsonValue::Undefined), "typography.widget"},
        {"family outside the twenty", with(good, u"label.family"_s, u"Comic Sans"_s),
         "typography.label.family"},
        {"family written as its case", with(good, u"label.family"_s, u"chalkboardSE"_s),
         "typography.label.family"},
        {"family in other letter case", with(good, u"widget.family"_s, u"Avenir next"_s),
         "typography.widget.family"},
        {"family a number", with(good, u"clock.family"_s, 3), "typography.clock.family"},
        {"weight outside the six", with(good, u"clock.weight"_s, u"black"_s),
         "typography.clock.weight"},
        {"weight capitalised", with(good, u"clock.weight"_s, u"Bold"_s), "typography.clock.weight"},
        {"size scale as text", with(good, u"label.sizeScale"_s, u"1.2"_s),
         "typography.label.sizeScale"},
        {"size scale Boolean", with(good, u"label.sizeScale"_s, true),
         "typography.label.sizeScale"},
        {"letter case unknown", with(good, u"widget.letterCase"_s, u"titlecase"_s),
         "typography.widget.letterCase"},
        {"tracking null", with(good, u"widget.tracking"_s, QJsonValue::Null),
         "typography.widget.tracking"},
        {"tracking as array", with(good, u"clock.tracking"_s, QJsonArray{1}),
         "typography.clock.tracking"},
    };
    for (const MalformedFontCase &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ThemeTypography::fromJson(c.input, u"typography"_s);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &e) {
            EXPECT_EQ(e.path(), QString::fromUtf8(c.path)) << e.userMessage().toStdString();
        }
    }

    // No key of a font has a default.
    for (const QString &key : parsedValue(kLabelFont).toObject().keys()) {
        SCOPED_TRACE(key.toStdString());
        try {
            ThemeTypography::fromJson(with(good, u"label."_s + key, QJsonValue::Undefined));
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &e) {
            EXPECT_EQ(e.path(), u"label."_s + key);
            EXPECT_EQ(e.userMessage(), u"label."_s + key + u": is missing"_s);
        }
    }
}

TEST(ThemeTypography, EqualityAndHashCoverEveryField)
{
    const ThemeFont plain{FontFamily::Georgia, ThemeFontWeight::Regular, 1, LetterCase::AsIs, 0};
    ThemeFont tracked = plain;
    tracked.tracking = 0.5;
    EXPECT_NE(plain, tracked);

    ThemeFont negativeZero = plain;
    negativeZero.tracking = -0.0;
    EXPECT_EQ(plain, negativeZero);
    EXPECT_EQ(qHash(plain, 11), qHash(negativeZero, 11));

    const ThemeTypography typography = ThemeTypography::fromJson(typographyJson());
    ThemeTypography other = typography;
    EXPECT_EQ(qHash(typography, 5), qHash(other, 5));
    other.clock.letterCase = LetterCase::AsIs;
    EXPECT_NE(typography, other);
    other = typography;
    other.label.family = FontFamily::Futura;
    EXPECT_NE(typography, other);
}

TEST(ThemeTypographySchema, OffersExactlyTheCatalog)
{
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const JSONValue node = ThemeTypography::schema(FontCatalog::systemFamilies());

    const std::optional<JSONValue> expectedFont = JSONValue::parse(R"({
        "type": "object",
        "additionalProperties": false,
        "required": ["family", "letterCase", "sizeScale", "tracking", "weight"],
        "properties": {
            "family": {"type": "string", "description": "Font family from the catalog.",
                       "enum": ["SF Pro", "SF Rounded", "SF Mono", "New York"]},
            "weight": {"type": "string", "description": "Font weight.",
                       "enum": ["light", "regular", "medium", "semibold", "bold", "heavy"]},
            "sizeScale": {"type": "number",
                          "description": "Size multiplier, 0.75 to 1.5. 1 is the default."},
            "letterCase": {"type": "string", "description": "Letter case transform.",
                           "enum": ["asIs", "uppercase", "lowercase"]},
            "tracking": {"type": "number",
                         "description": "Letter spacing in points, -1 to 6."}}})");
    ASSERT_TRUE(expectedFont);
    for (const QString &key : {u"label"_s, u"widget"_s, u"clock"_s}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(property(node, key), *expectedFont);
    }
    EXPECT_THAT(node.member(u"type"_s), Pointee(JSONValue(u"object"_s)));
    EXPECT_THAT(node.member(u"additionalProperties"_s), Pointee(JSONValue(false)));
    EXPECT_THAT(node.member(u"required"_s),
                Pointee(JSONValue(JSONValue::Array{u"clock"_s, u"label"_s, u"widget"_s})));
    EXPECT_THAT(node.member(u"description"_s),
                Pointee(JSONValue(u"label = icon names, widget = date line, clock = the time."_s)));

    // The full catalog keeps its order, and numbers follow the user's locale.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const JSONValue full = ThemeFont::schema(allFontFamilies());
    EXPECT_EQ(enumOf(property(full, u"family"_s)).size(), 20);
    EXPECT_EQ(enumOf(property(full, u"family"_s)).first(), u"SF Pro"_s);
    EXPECT_EQ(enumOf(property(full, u"family"_s)).last(), u"Zapfino"_s);
    const JSONValue sizeScale = property(full, u"sizeScale"_s);
    EXPECT_THAT(sizeScale.member(u"description"_s),
                Pointee(JSONValue(u"Size multiplier, 0,75 to 1,5. 1 is the default."_s)));
}

TEST(ThemeTypographySchema, OffersThisMachinesInstalledFamilies)
{
    const QList<FontFamily> catalog = FontCatalog::installed().available;
    ASSERT_GT(catalog.size(), 4);
    const JSONValue node = ThemeTypography::schema(catalog);
    for (const QString &key : {u"label"_s, u"widget"_s, u"clock"_s}) {
        const QStringList families = enumOf(property(property(node, key), u"family"_s));
        EXPECT_GT(families.size(), 4) << key.toStdString();
        EXPECT_EQ(families.mid(0, 4),
                  (QStringList{u"SF Pro"_s, u"SF Rounded"_s, u"SF Mono"_s, u"New York"_s}));
    }
}

} // namespace
} // namespace brivel
