// SPDX-License-Identifier: MIT
#include "SchemaNodes.h"
#include "style/DockLightKind.h"
#include "look/DockShelfEdgeStyle.h"
#include "style/DockAppIcons.h"
#include "recipe/RecipeTestValues.h"
#include "recipe/ThemeDock.h"
#include "support/LocaleScope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::parsedObject;
using namespace Qt::StringLiterals;
using test::nodeAt;
using test::strings;

using test::LocaleScope;

QJsonObject validDockJson()
{
    return parsedObject(R"({
        "shelf": "wood", "shelfColor": "#6B4423", "trimColor": "#D4A373CC",
        "iconFrame": "gilded", "frameColor": "#C9A227", "indicator": "diamond",
        "indicatorColor": "#FFF3B0",
        "labelFont": {"family": "Avenir Next", "weight": "medium", "sizeScale": 1.1,
                      "letterCase": "uppercase", "tracking": 0.5}
    })");
}

QJsonObject validAppIconsJson()
{
    return parsedObject(R"({"style": "tinted", "tint": "sepia", "tintStrength": 0.3})");
}

QString textAt(const JSONValue &node, const QStringList &keys)
{
    return nodeAt(node, keys).stringValue().value_or(u"<missing>"_s);
}

TEST(ThemeDock, RoundTripsWithAndWithoutAppIcons)
{
    const ThemeDock dock = ThemeDock::fromJson(validDockJson());
    EXPECT_EQ(dock.shelf, DockShelf::Wood);
    EXPECT_EQ(dock.iconFrame, DockIconFrame::Gilded);
    EXPECT_EQ(dock.indicator, DockIndicator::Diamond);
    EXPECT_EQ(dock.trimColor.hexString(), u"#D4A373CC"_s);
    EXPECT_FALSE(dock.appIcons.has_value());

    // Absent stays absent: no key, and never a null.
    const QJsonObject encoded = dock.toJson();
    EXPECT_FALSE(encoded.contains(u"appIcons"_s));
    EXPECT_EQ(encoded, validDockJson());
    EXPECT_EQ(ThemeDock::fromJson(encoded), dock);

    QJsonObject withIcons = validDockJson();
    withIcons.insert(u"appIcons"_s, validAppIconsJson());
    const ThemeDock designed = ThemeDock::fromJson(withIcons);
    ASSERT_TRUE(designed.appIcons.has_value());
    EXPECT_EQ(*designed.appIcons,
              (DockAppIcons{DockAppIconStyle::Tinted, DockTintEffect::Sepia, 0.3}));
    EXPECT_EQ(designed.toJson(), withIcons);
    EXPECT_EQ(ThemeDock::fromJson(designed.toJson()), designed);
}

TEST(ThemeDock, NullAppIconsAndUnknownKeysAreTolerated)
{
    QJsonObject json = validDockJson();
    json.insert(u"appIcons"_s, QJsonValue::Null);
    json.insert(u"shadowColor"_s, u"#000000"_s);
    const ThemeDock dock = ThemeDock::fromJson(json);
    EXPECT_FALSE(dock.appIcons.has_value());
    EXPECT_EQ(dock, ThemeDock::fromJson(validDockJson()));
}

TEST(ThemeDock, EqualityAndHashingCoverAppIcons)
{
    const ThemeDock plain = ThemeDock::fromJson(validDockJson());
    ThemeDock designed = plain;
    designed.appIcons = DockAppIcons::plain();
    EXPECT_NE(plain, designed);

    ThemeDock again = ThemeDock::fromJson(validDockJson());
    again.appIcons = DockAppIcons{DockAppIconStyle::Framed, DockTintEffect::Gold, 0.45};
    EXPECT_EQ(again, designed);
    EXPECT_EQ(qHash(again, 7), qHash(designed, 7));

    designed.appIcons->tintStrength = 0.0;
    again.appIcons->tintStrength = -0.0;
    EXPECT_EQ(again, designed);
    EXPECT_EQ(qHash(again, 7), qHash(designed, 7));
}

struct MalformedDockCase
{
    const char *name;
    QJsonValue input;
    const char *path; // the field the error must name
};

QJsonObject dockWith(const QString &key, const QJsonValue &value)
{
    QJsonObject json = validDockJson();
    json.insert(key, value);
    return json;
}

QJsonObject dockWithout(const QString &key)
{
    QJsonObject json = validDockJson();
    json.remove(key);
    return json;
}

QJsonObject dockWithAppIcons(const QJsonValue &appIcons)
{
    return dockWith(u"appIcons"_s, appIcons);
}

QJsonObject appIconsWith(const QString &key, const QJsonValue &value)
{
    QJsonObject json = validAppIconsJson();
    if (value.isUndefined())
        json.remove(key);
    else
        json.insert(key, value);
    return json;
}

TEST(ThemeDock, MalformedInputFailsNamingTheField)
{
    QJsonObject badFont = validDockJson().value(u"labelFont"_s).toObject();
    badFont.remove(u"tracking"_s);

    const MalformedDockCase cases[] = {
        {"not an object", QJsonArray{1, 2}, "dock"},
        {"null", QJsonValue::Null, "dock"},
        {"concrete is not a shelf", dockWith(u"shelf"_s, u"concrete"_s), "dock.shelf"},
        {"shelf capitalised", dockWith(u"shelf"_s, u"Wood"_s), "dock.shelf"},
        {"shelf a number", dockWith(u"shelf"_s, 2), "dock.shelf"},
        {"shelf null", dockWith(u"shelf"_s, QJsonValue::Null), "dock.shelf"},
        {"unknown frame", dockWith(u"iconFrame"_s, u"ornate"_s), "dock.iconFrame"},
        {"unknown indicator", dockWith(u"indicator"_s, u"line"_s), "dock.indicator"},
        {"colour name", dockWith(u"shelfColor"_s, u"teal"_s), "dock.shelfColor"},
        {"colour as object", dockWith(u"frameColor"_s, QJsonObject{{u"r"_s, 1}}),
         "dock.frameColor"},
        {"colour null", dockWith(u"indicatorColor"_s, QJsonValue::Null), "dock.indicatorColor"},
        {"font as text", dockWith(u"labelFont"_s, u"Futura"_s), "dock.labelFont"},
        {"font without tracking", dockWith(u"labelFont"_s, badFont), "dock.labelFont.tracking"},
        {"appIcons as array", dockWithAppIcons(QJsonArray{}), "dock.appIcons"},
        {"appIcons without strength",
         dockWithAppIcons(appIconsWith(u"tintStrength"_s, QJsonValue::Undefined)),
         "dock.appIcons.tintStrength"},
        {"appIcons strength as text", dockWithAppIcons(appIconsWith(u"tintStrength"_s, u"0.5"_s)),
         "dock.appIcons.tintStrength"},
        {"appIcons unknown style", dockWithAppIcons(appIconsWith(u"style"_s, u"real"_s)),
         "dock.appIcons.style"},
        {"appIcons tint null", dockWithAppIcons(appIconsWith(u"tint"_s, QJsonValue::Null)),
         "dock.appIcons.tint"},
    };
    for (const MalformedDockCase &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ThemeDock::fromJson(c.input, u"dock"_s);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &e) {
            EXPECT_EQ(e.path(), QString::fromUtf8(c.path)) << e.userMessage().toStdString();
        }
    }

    // Every one of the first eight keys is required.
    for (const QString &key : validDockJson().keys()) {
        SCOPED_TRACE(key.toStdString());
        try {
            ThemeDock::fromJson(dockWithout(key), u"dock"_s);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &e) {
            EXPECT_EQ(e.path(), u"dock."_s + key);
        }
    }
}

TEST(ThemeDockSchema, RequiresEightKeysAndListsEnumsInOrder)
{
    const JSONValue node = ThemeDock::schema(FontCatalog::systemFamilies());

    EXPECT_EQ(textAt(node, {u"type"_s}), u"object"_s);
    EXPECT_EQ(nodeAt(node, {u"additionalProperties"_s}), JSONValue(false));
    EXPECT_EQ(strings(nodeAt(node, {u"required"_s})),
              (QStringList{u"frameColor"_s, u"iconFrame"_s, u"indicator"_s, u"indicatorColor"_s,
                           u"labelFont"_s, u"shelf"_s, u"shelfColor"_s, u"trimColor"_s}));
    const JSONValue propertiesNode = nodeAt(node, {u"properties"_s});
    const JSONValue::Object *properties = propertiesNode.objectValue();
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->keys(), (QStringList{u"appIcons"_s, u"frameColor"_s, u"iconFrame"_s,
                                               u"indicator"_s, u"indicatorColor"_s, u"labelFont"_s,
                                               u"shelf"_s, u"shelfColor"_s, u"trimColor"_s}));
    EXPECT_EQ(textAt(node, {u"description"_s}),
              u"The themed dock at the bottom of the screen. It should look like it belongs in "
              u"the painting's world."_s);

    EXPECT_EQ(strings(nodeAt(node, {u"properties"_s, u"shelf"_s, u"enum"_s})),
              (QStringList{u"glass"_s, u"wood"_s, u"stone"_s, u"parchment"_s, u"paper"_s,
                           u"metal"_s, u"neon"_s, u"pixel"_s, u"bevel"_s}));
    EXPECT_EQ(strings(nodeAt(node, {u"properties"_s, u"iconFrame"_s, u"enum"_s})),
              (QStringList{u"none"_s, u"plate"_s, u"circle"_s, u"gilded"_s, u"pixel"_s, u"neon"_s,
                           u"carved"_s, u"freestanding"_s}));
    EXPECT_EQ(strings(nodeAt(node, {u"properties"_s, u"indicator"_s, u"enum"_s})),
              (QStringList{u"dot"_s, u"bar"_s, u"glow"_s, u"diamond"_s, u"pixel"_s}));
    EXPECT_EQ(textAt(node, {u"properties"_s, u"shelf"_s, u"description"_s}),
              u"The dock shelf's material. glass = frosted translucent; wood = carved board with "
              u"grain; stone = chiseled ledge (also concrete); parchment = vellum strip with "
              u"ruled gold edges; paper = matte card; metal = brushed plate; neon = dark bar with "
              u"a glowing tube; pixel = blocky pixel-art ledge; bevel = raised 1990s-style "
              u"panel."_s);
    EXPECT_EQ(nodeAt(node, {u"properties"_s, u"frameColor"_s}),
              JSONValue(JSONValue::Object{
                  {u"type"_s, u"string"_s},
                  {u"description"_s, u"Hex color #RRGGBB or #RRGGBBAA. Icon frame color."_s}}));

    // The font node offers exactly the catalog it was given; "appIcons" is the look's own node.
    EXPECT_EQ(strings(nodeAt(node, {u"properties"_s, u"labelFont"_s, u"properties"_s, u"family"_s,
                                    u"enum"_s})),
              (QStringList{u"SF Pro"_s, u"SF Rounded"_s, u"SF Mono"_s, u"New York"_s}));
    EXPECT_EQ(nodeAt(node, {u"properties"_s, u"appIcons"_s}), DockAppIcons::toolSchema());
}

TEST(DockAppIcons, DecodesAnyStrengthAndNothingElseMissing)
{
    const DockAppIcons strong = DockAppIcons::fromJson(appIconsWith(u"tintStrength"_s, 1.5));
    EXPECT_EQ(strong.tintStrength, 1.5);
    EXPECT_EQ(DockAppIcons::fromJson(strong.toJson()), strong);
    EXPECT_EQ(DockAppIcons::plain(),
              (DockAppIcons{DockAppIconStyle::Framed, DockTintEffect::Gold, 0.45}));

    // Members beyond the three are ignored.
    QJsonObject extra = validAppIconsJson();
    extra.insert(u"glowColor"_s, u"#FFFFFF"_s);
    EXPECT_EQ(DockAppIcons::fromJson(extra), DockAppIcons::fromJson(validAppIconsJson()));
}

TEST(DockAppIcons, ToolSchemaDescribesTheLook)
{
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const JSONValue node = DockAppIcons::toolSchema();

    EXPECT_EQ(strings(nodeAt(node, {u"required"_s})),
              (QStringList{u"style"_s, u"tint"_s, u"tintStrength"_s}));
    EXPECT_EQ(nodeAt(node, {u"additionalProperties"_s}), JSONValue(false));
    EXPECT_EQ(strings(nodeAt(node, {u"properties"_s, u"style"_s, u"enum"_s})),
              (QStringList{u"framed"_s, u"tinted"_s, u"painted"_s}));
    EXPECT_EQ(strings(nodeAt(node, {u"properties"_s, u"tint"_s, u"enum"_s})),
              (QStringList{u"gold"_s, u"sepia"_s, u"duotone"_s, u"pixelate"_s, u"glow"_s}));
    EXPECT_EQ(nodeAt(node, {u"properties"_s, u"tintStrength"_s}),
              JSONValue(JSONValue::Object{
                  {u"type"_s, u"number"_s},
                  {u"description"_s, u"Tint strength, 0.2 to 0.8; used when style is tinted."_s}}));
    EXPECT_EQ(textAt(node, {u"description"_s}),
              u"How the user's app icons look. Only when the wish explicitly asks (\"keep my "
              u"normal app icons\", \"real icons\", \"tinted icons\", \"painted icons\"); "
              u"otherwise leave it out and the user's default applies."_s);

    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(
        textAt(DockAppIcons::toolSchema(), {u"properties"_s, u"tintStrength"_s, u"description"_s}),
        u"Tint strength, 0,2 to 0,8; used when style is tinted."_s);
}

TEST(DockSmallEnums, RawValuesAreExactAndInOrder)
{
    EXPECT_EQ(allRawValues<DockShelfEdgeStyle>(),
              (QStringList{u"none"_s, u"subtle"_s, u"ornate"_s}));
    EXPECT_EQ(allRawValues<DockLightKind>(),
              (QStringList{u"neon"_s, u"flame"_s, u"bulb"_s, u"glow"_s}));
    EXPECT_EQ(enumFromRawValue<DockLightKind>(u"flame"_s), DockLightKind::Flame);
    EXPECT_EQ(enumFromRawValue<DockShelfEdgeStyle>(u"ornate"_s), DockShelfEdgeStyle::Ornate);
    for (const QString &text : {u"Neon"_s, u""_s, u" glow"_s}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(enumFromRawValue<DockLightKind>(text).has_value());
    }
    EXPECT_FALSE(enumFromRawValue<DockShelfEdgeStyle>(u"Subtle"_s).has_value());
    EXPECT_THROW(RecipeJson::enumValue<DockShelfEdgeStyle>(QJsonValue(u"fancy"_s), u"edge"_s),
                 DecodingError);
}

} // namespace
} // namespace brivel
