// SPDX-License-Identifier: MIT
#include "style/IconCategory.h"
#include "recipe/RecipeTestValues.h"
#include "recipe/SchemaNodes.h"
#include "recipe/ThemeAmbient.h"
#include "recipe/ThemeGrid.h"
#include "recipe/ThemeIcons.h"
#include "support/LocaleScope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace brivel {
namespace {

using test::parsedValue;
using test::property;
using ::testing::Pointee;

QString enumList(const JSONValue &node)
{
    QStringList values;
    for (const JSONValue &value : *node.member(QStringLiteral("enum"))->arrayValue())
        values.append(*value.stringValue());
    return values.join(QLatin1Char(','));
}

QString text(const JSONValue &node, const QString &key)
{
    const JSONValue *member = node.member(key);
    return (member ? member->stringValue() : std::nullopt).value_or(QStringLiteral("<none>"));
}

using test::LocaleScope;

constexpr const char *kIcons = R"({"sizeScale": 1.1, "backplate": "squircle",
    "plateColor": "#FFFFFF33", "tintMode": "duotone", "tintColors": ["#1C1C1E", "#EBDDBF"],
    "shadow": 0.4, "labelPlacement": "below"})";

TEST(ThemeGrid, DecodesEncodesAndIgnoresUnknownKeys)
{
    const ThemeGrid grid = ThemeGrid::fromJson(
        parsedValue(R"({"density": "airy", "alignment": "left", "columns": 3})"),
        QStringLiteral("grid"));
    EXPECT_EQ(grid, (ThemeGrid{GridDensity::Airy, GridAlignment::Left}));
    EXPECT_EQ(grid.toJson(), parsedValue(R"({"density": "airy", "alignment": "left"})").toObject());
    EXPECT_EQ(ThemeGrid::fromJson(grid.toJson()), grid);
    EXPECT_EQ(qHash(grid, 7), qHash(ThemeGrid{GridDensity::Airy, GridAlignment::Left}, 7));
}

TEST(ThemeAmbient, KeepsColourListsOfAnyLength)
{
    const ThemeAmbient none = ThemeAmbient::fromJson(
        parsedValue(R"({"effect": "snow", "intensity": "high", "colors": []})"));
    EXPECT_EQ(none.effect, AmbientEffect::Snow);
    EXPECT_EQ(none.intensity, AmbientIntensity::High);
    EXPECT_TRUE(none.colors.isEmpty());

    // Four colours: more than the model is asked for, still kept for the sanitiser to trim.
    const ThemeAmbient four = ThemeAmbient::fromJson(parsedValue(
        R"({"effect": "fireflies", "intensity": "low",
            "colors": ["#EBDDBF", "#000000", "#FFFFFF80", "#102030"]})"));
    ASSERT_EQ(four.colors.size(), 4);
    EXPECT_EQ(four.colors.at(2), ThemeColor(1, 1, 1, 128 / 255.0));
    EXPECT_EQ(ThemeAmbient::fromJson(four.toJson()), four);
    EXPECT_EQ(four.toJson().value(QStringLiteral("colors")),
              parsedValue(R"(["#EBDDBF", "#000000", "#FFFFFF80", "#102030"])"));
}

TEST(ThemeIcons, DecodesTheExampleAndRoundTrips)
{
    const ThemeIcons icons = ThemeIcons::fromJson(parsedValue(kIcons), QStringLiteral("icons"));
    EXPECT_DOUBLE_EQ(icons.sizeScale, 1.1);
    EXPECT_EQ(icons.backplate, IconBackplate::Squircle);
    EXPECT_EQ(icons.plateColor, ThemeColor(1, 1, 1, 0x33 / 255.0));
    EXPECT_EQ(icons.tintMode, IconTintMode::Duotone);
    EXPECT_EQ(icons.tintColors,
              (QList<ThemeColor>{*ThemeColor::initHex(QStringLiteral("#1C1C1E")),
                                 *ThemeColor::initHex(QStringLiteral("#EBDDBF"))}));
    EXPECT_DOUBLE_EQ(icons.shadow, 0.4);
    EXPECT_EQ(icons.labelPlacement, LabelPlacement::Below);
    EXPECT_EQ(icons.toJson(), parsedValue(kIcons).toObject());
    EXPECT_EQ(ThemeIcons::fromJson(icons.toJson()), icons);
}

TEST(ThemeIcons, DecodesAnEmptyTintListWhateverTheModeAndOutOfRangeNumbers)
{
    QJsonObject object = parsedValue(kIcons).toObject();
    object[QStringLiteral("tintColors")] = QJsonArray();
    object[QStringLiteral("sizeScale")] = 9;
    object[QStringLiteral("shadow")] = -2;
    object[QStringLiteral("backplate")] = QStringLiteral("roundedSquare");
    const ThemeIcons icons = ThemeIcons::fromJson(object);
    EXPECT_EQ(icons.tintMode, IconTintMode::Duotone);
    EXPECT_TRUE(icons.tintColors.isEmpty());
    // Ranges are the sanitiser's business; decoding keeps what it read.
    EXPECT_EQ(icons.sizeScale, 9);
    EXPECT_EQ(icons.shadow, -2);
    EXPECT_EQ(icons.backplate, IconBackplate::RoundedSquare);
}

TEST(ThemeIcons, EqualityAndHashFollowEveryFieldInOrder)
{
    const ThemeIcons icons = ThemeIcons::fromJson(parsedValue(kIcons));
    ThemeIcons swapped = icons;
    std::swap(swapped.tintColors[0], swapped.tintColors[1]);
    EXPECT_NE(swapped, icons);
    EXPECT_NE(qHash(swapped, 1), qHash(icons, 1));

    ThemeIcons zero = icons;
    zero.shadow = 0.0;
    ThemeIcons negativeZero = icons;
    negativeZero.shadow = -0.0;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(qHash(zero, 1), qHash(negativeZero, 1));

    ThemeIcons translucentPlate = icons;
    translucentPlate.plateColor = icons.plateColor.withAlpha(0.5);
    EXPECT_NE(translucentPlate, icons);
}

using Decoder = std::function<void(const QJsonValue &, const QString &)>;

struct MalformedPartCase
{
    const char *name;
    Decoder decode;
    const char *json;
    const char *path; // the field the error must name
};

const Decoder decodeGrid = [](const QJsonValue &json, const QString &path) {
    ThemeGrid::fromJson(json, path);
};
const Decoder decodeAmbient = [](const QJsonValue &json, const QString &path) {
    ThemeAmbient::fromJson(json, path);
};
const Decoder decodeIcons = [](const QJsonValue &json, const QString &path) {
    ThemeIcons::fromJson(json, path);
};

TEST(RecipeParts, MalformedInputFailsNamingTheField)
{
    const MalformedPartCase cases[] = {
        {"grid not an object", decodeGrid, R"(["regular", "right"])", "part"},
        {"grid null", decodeGrid, "null", "part"},
        {"grid alignment missing", decodeGrid, R"({"density": "regular"})", "part.alignment"},
        {"grid density null", decodeGrid, R"({"density": null, "alignment": "left"})",
         "part.density"},
        {"grid alignment unknown", decodeGrid, R"({"density": "regular", "alignment": "center"})",
         "part.alignment"},
        {"grid density wrong case", decodeGrid, R"({"density": "Airy", "alignment": "left"})",
         "part.density"},
        {"grid density a number", decodeGrid, R"({"density": 1, "alignment": "left"})",
         "part.density"},

        {"ambient a string", decodeAmbient, R"("snow")", "part"},
        {"ambient colors missing", decodeAmbient, R"({"effect": "snow", "intensity": "high"})",
         "part.colors"},
        {"ambient colors null", decodeAmbient,
         R"({"effect": "snow", "intensity": "high", "colors": null})", "part.colors"},
        {"ambient colors a string", decodeAmbient,
         R"({"effect": "snow", "intensity": "high", "colors": "#FFFFFF"})", "part.colors"},
        {"ambient effect unknown", decodeAmbient,
         R"({"effect": "confetti", "intensity": "high", "colors": []})", "part.effect"},
        {"ambient intensity unknown", decodeAmbient,
         R"({"effect": "snow", "intensity": "extreme", "colors": []})", "part.intensity"},
        {"ambient malformed colour", decodeAmbient,
         R"({"effect": "snow", "intensity": "low", "colors": ["#FFFFFF", "white"]})",
         "part.colors[1]"},
        {"ambient colour a number", decodeAmbient,
         R"({"effect": "snow", "intensity": "low", "colors": [16777215]})", "part.colors[0]"},
        {"ambient colour null", decodeAmbient,
         R"({"effect": "snow", "intensity": "low", "colors": [null]})", "part.colors[0]"},
    };
    struct IconsChange
    {
        const char *name;
        const char *key;
        const char *value; // JSON text; nullptr removes the key
    };
    const IconsChange iconChanges[] = {
        {"icons sizeScale missing", "sizeScale", nullptr},
        {"icons sizeScale a string", "sizeScale", R"("1.1")"},
        {"icons backplate square", "backplate", R"("square")"},
        {"icons plateColor missing", "plateColor", nullptr},
        {"icons plateColor malformed", "plateColor", R"("#FFF")"},
        {"icons plateColor an object", "plateColor", R"({"red": 1})"},
        {"icons tintMode unknown", "tintMode", R"("sepia")"},
        {"icons tintColors missing", "tintColors", nullptr},
        {"icons tintColors an object", "tintColors", R"({"0": "#FFFFFF"})"},
        {"icons shadow null", "shadow", "null"},
        {"icons shadow a Boolean", "shadow", "true"},
        {"icons labelPlacement unknown", "labelPlacement", R"("above")"},
    };

    const auto expectFailure = [](const char *name, const Decoder &decode, const QJsonValue &json,
                                  const QString &path) {
        SCOPED_TRACE(name);
        try {
            decode(json, QStringLiteral("part"));
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &e) {
            EXPECT_EQ(e.path(), path) << qPrintable(e.userMessage());
            EXPECT_TRUE(e.userMessage().startsWith(path + QStringLiteral(": ")))
                << qPrintable(e.userMessage());
        }
    };
    for (const MalformedPartCase &c : cases)
        expectFailure(c.name, c.decode, parsedValue(c.json), QString::fromUtf8(c.path));
    for (const IconsChange &c : iconChanges) {
        QJsonObject object = parsedValue(kIcons).toObject();
        const QString key = QString::fromUtf8(c.key);
        if (c.value)
            object[key] = parsedValue(c.value);
        else
            object.remove(key);
        expectFailure(c.name, decodeIcons, object, QStringLiteral("part.") + key);
    }
    expectFailure(
        "icons second tint colour malformed", decodeIcons,
        [] {
            QJsonObject object = parsedValue(kIcons).toObject();
            object[QStringLiteral("tintColors")] = parsedValue(R"(["#000000", "#12345"])");
            return object;
        }(),
        QStringLiteral("part.tintColors[1]"));
    expectFailure("icons an array", decodeIcons, parsedValue("[]"), QStringLiteral("part"));
}

TEST(RecipePartSchemas, GridAndAmbientNodesAreExact)
{
    const auto expected = [](const char *json) { return JSONValue::fromQJson(parsedValue(json)); };
    EXPECT_EQ(ThemeGrid::schema(), expected(R"({
        "type": "object",
        "properties": {
            "density": {"type": "string", "enum": ["compact", "regular", "airy"],
                        "description": "Spacing between icons."},
            "alignment": {"type": "string", "enum": ["right", "left"],
                          "description": "Screen edge the icons line up against. The clock widget takes the opposite top corner."}
        },
        "required": ["alignment", "density"],
        "additionalProperties": false})"));
    EXPECT_EQ(ThemeAmbient::schema(), expected(R"({
        "type": "object",
        "properties": {
            "effect": {"type": "string",
                       "enum": ["none", "snow", "rain", "leaves", "petals", "fireflies", "stars", "embers", "bubbles"],
                       "description": "Gentle animated particles over the wallpaper. Use none unless the mood clearly calls for one."},
            "intensity": {"type": "string", "enum": ["low", "medium", "high"],
                          "description": "How many particles."},
            "colors": {"type": "array", "items": {"type": "string", "description": "Hex color."},
                       "description": "0 to 3 particle colors."}
        },
        "required": ["colors", "effect", "intensity"],
        "additionalProperties": false})"));
}

TEST(RecipePartSchemas, IconsNodeFollowsTheLocaleAndKeepsColourNodesPlain)
{
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const JSONValue node = ThemeIcons::schema();
    EXPECT_EQ(node.member(QStringLiteral("description")), nullptr);
    EXPECT_THAT(node.member(QStringLiteral("additionalProperties")), Pointee(JSONValue(false)));
    EXPECT_THAT(
        node.member(QStringLiteral("required")),
        Pointee(JSONValue(JSONValue::Array{"backplate", "labelPlacement", "plateColor", "shadow",
                                           "sizeScale", "tintColors", "tintMode"})));
    EXPECT_EQ(node.member(QStringLiteral("properties"))->objectValue()->size(), 7);

    EXPECT_EQ(enumList(property(node, QStringLiteral("backplate"))),
              QStringLiteral("none,circle,roundedSquare,squircle,glass"));
    EXPECT_EQ(enumList(property(node, QStringLiteral("tintMode"))),
              QStringLiteral("original,monochrome,duotone"));
    EXPECT_EQ(enumList(property(node, QStringLiteral("labelPlacement"))),
              QStringLiteral("below,hidden,onHover"));
    EXPECT_EQ(text(property(node, QStringLiteral("tintMode")), QStringLiteral("description")),
              QStringLiteral("original keeps app colors; monochrome uses tintColors[0]; duotone "
                             "blends tintColors[0] and [1]."));

    const JSONValue size = property(node, QStringLiteral("sizeScale"));
    EXPECT_EQ(size, JSONValue(JSONValue::Object{{QStringLiteral("type"), "number"},
                                                {QStringLiteral("description"),
                                                 "Icon size multiplier, 0.6 to 1.6. 1 = 64pt."}}));
    EXPECT_EQ(property(node, QStringLiteral("plateColor")),
              JSONValue(JSONValue::Object{
                  {QStringLiteral("type"), "string"},
                  {QStringLiteral("description"), "Hex color of the backplate."}}));
    EXPECT_EQ(
        property(node, QStringLiteral("tintColors")),
        JSONValue::arraySchema(JSONValue::Object{{QStringLiteral("type"), "string"},
                                                 {QStringLiteral("description"), "Hex color."}},
                               QStringLiteral("0 to 2 tint colors.")));
    EXPECT_EQ(text(property(node, QStringLiteral("shadow")), QStringLiteral("description")),
              QStringLiteral("Icon shadow strength, 0 to 1."));

    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(text(property(ThemeIcons::schema(), QStringLiteral("sizeScale")),
                   QStringLiteral("description")),
              QStringLiteral("Icon size multiplier, 0,6 to 1,6. 1 = 64pt."));
}

TEST(IconCategory, RawValuesAreTheCaseNamesInOrderAndCaseSensitive)
{
    QStringList raw;
    for (IconCategory category : allIconCategories())
        raw.append(rawValue(category));
    EXPECT_EQ(raw.join(QLatin1Char(',')),
              QStringLiteral("folder,document,pdf,image,video,audio,archive,code,spreadsheet,"
                             "presentation,plainText,link,disk,download,application,generic,"
                             "trashEmpty,trashFull,downloadsFolder,applicationsFolder"));
    for (IconCategory category : allIconCategories()) {
        EXPECT_EQ(enumFromRawValue<IconCategory>(rawValue(category)), category);
        EXPECT_FALSE(sheetSubject(category).isEmpty()) << qPrintable(rawValue(category));
    }
    EXPECT_EQ(enumFromRawValue<IconCategory>(QStringLiteral("Folder")), std::nullopt);
    EXPECT_EQ(enumFromRawValue<IconCategory>(QStringLiteral("trash")), std::nullopt);
    EXPECT_EQ(sheetSubject(IconCategory::Pdf),
              QStringLiteral("a document page with a bold red band across its lower half"));
    EXPECT_EQ(sheetSubject(IconCategory::TrashFull),
              QStringLiteral("the same wastebasket filled with crumpled paper"));
}

} // namespace
} // namespace brivel
