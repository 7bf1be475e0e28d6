// SPDX-License-Identifier: MIT
#include "SchemaNodes.h"
#include "support/LocaleScope.h"
#include "recipe/ThemeArt.h"
#include "recipe/ThemeWallpaper.h"
#include "recipe/ThemeWidget.h"
#include "wish/WishAction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;
using test::nodeAt;
using test::strings;

using test::LocaleScope;

QJsonObject parseObject(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QJsonObject widgetJson()
{
    return parseObject(R"({"material": "glass", "cornerStyle": "rounded", "borderWidth": 1,
        "shadow": 0.3, "paddingScale": 1, "clockFormat": "twentyFourHour", "showDate": true,
        "frame": "wood"})");
}

QJsonObject wallpaperJson()
{
    return parseObject(R"({"kind": "linearGradient", "colors": ["#1C1C1E", "#EBDDBF"], "angle": 90,
        "pattern": "none", "patternColor": "#FFFFFF33", "patternScale": 1, "vignette": 0.2,
        "grain": 0.1, "tintColor": "#1C1C1E", "tintOpacity": 0})");
}

QJsonObject artJson()
{
    return parseObject(R"({"subject": "a log cabin study", "setting": "pine forest",
        "timeOfDay": "night", "weather": "light snow", "medium": "gouache illustration",
        "style": "warm lamplight", "focalPlacement": "lowerMiddle", "iconStyle": "carved wood",
        "motifs": ["pine cone", "plaid"], "widgetFrame": "birch bark border",
        "requiredText": [{"text": "Cabin 9", "placement": "on the door sign"}]})");
}

// ---- JSON round trips and optional fields ------------------------------------------------------

TEST(ThemeWidget, DecodesTheDocumentedExampleAndEncodesItBack)
{
    const ThemeWidget widget = ThemeWidget::fromJson(widgetJson());
    EXPECT_EQ(widget.material, WidgetMaterial::Glass);
    EXPECT_EQ(widget.cornerStyle, WidgetCornerStyle::Rounded);
    EXPECT_EQ(widget.shadow, 0.3);
    EXPECT_EQ(widget.clockFormat, ClockFormat::TwentyFourHour);
    EXPECT_TRUE(widget.showDate);
    EXPECT_EQ(widget.frame, WidgetFrameMaterial::Wood);
    EXPECT_EQ(widget.toJson(), widgetJson());
}

TEST(ThemeWidget, AbsentOrNullFrameMeansNoFrameAndIsLeftOutWhenEncoding)
{
    QJsonObject absent = widgetJson();
    absent.remove(u"frame"_s);
    QJsonObject null = widgetJson();
    null.insert(u"frame"_s, QJsonValue::Null);

    for (const QJsonObject &json : {absent, null}) {
        const ThemeWidget widget = ThemeWidget::fromJson(json);
        EXPECT_EQ(widget.frame, std::nullopt);
        EXPECT_FALSE(widget.toJson().contains(u"frame"_s));
        EXPECT_EQ(widget.toJson(), absent);
    }

    const ThemeWidget withFrame = ThemeWidget::fromJson(widgetJson());
    ThemeWidget withoutFrame = withFrame;
    withoutFrame.frame.reset();
    EXPECT_NE(withFrame, withoutFrame);
    EXPECT_EQ(withoutFrame, ThemeWidget::fromJson(absent));
    EXPECT_EQ(qHash(withoutFrame), qHash(ThemeWidget::fromJson(null)));
}

TEST(ThemeWallpaper, RoundTripsEveryFieldAndAcceptsAnEmptyColourList)
{
    const ThemeWallpaper wallpaper = ThemeWallpaper::fromJson(wallpaperJson());
    EXPECT_EQ(wallpaper.kind, WallpaperKind::LinearGradient);
    ASSERT_EQ(wallpaper.colors.size(), 2);
    EXPECT_EQ(wallpaper.colors.at(1).hexString(), u"#EBDDBF"_s);
    EXPECT_EQ(wallpaper.patternColor.hexString(), u"#FFFFFF33"_s);
    EXPECT_EQ(wallpaper.angle, 90);
    EXPECT_EQ(wallpaper.grain, 0.1);
    EXPECT_EQ(wallpaper.toJson(), wallpaperJson());

    // Out-of-range values and counts are the sanitiser's business, not decoding's.
    QJsonObject odd = wallpaperJson();
    odd.insert(u"colors"_s, QJsonArray{});
    odd.insert(u"angle"_s, -725);
    odd.insert(u"grain"_s, 5);
    const ThemeWallpaper decoded = ThemeWallpaper::fromJson(odd);
    EXPECT_TRUE(decoded.colors.isEmpty());
    EXPECT_EQ(decoded.angle, -725);
    EXPECT_EQ(decoded.grain, 5);
    EXPECT_EQ(decoded.toJson(), odd);
}

TEST(ThemeWallpaper, EqualityAndHashCoverEveryFieldForTheImageCache)
{
    const ThemeWallpaper wallpaper = ThemeWallpaper::fromJson(wallpaperJson());
    ThemeWallpaper reversed = wallpaper;
    std::reverse(reversed.colors.begin(), reversed.colors.end());
    EXPECT_NE(wallpaper, reversed);

    const QList<std::function<void(ThemeWallpaper &)>> changes{
        [](ThemeWallpaper &w) { w.kind = WallpaperKind::RadialGradient; },
        [](ThemeWallpaper &w) { w.colors.append(ThemeColor(1, 0, 0)); },
        [](ThemeWallpaper &w) { w.angle = 45; },
        [](ThemeWallpaper &w) { w.pattern = WallpaperPattern::PixelGrid; },
        [](ThemeWallpaper &w) { w.patternColor = ThemeColor(1, 1, 1, 0.5); },
        [](ThemeWallpaper &w) { w.patternScale = 2; },
        [](ThemeWallpaper &w) { w.vignette = 0.9; },
        [](ThemeWallpaper &w) { w.grain = 0.4; },
        [](ThemeWallpaper &w) { w.tintColor = ThemeColor(0, 0, 1); },
        [](ThemeWallpaper &w) { w.tintOpacity = 0.5; },
    };
    QSet<ThemeWallpaper> cache{wallpaper};
    for (qsizetype i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        ThemeWallpaper changed = wallpaper;
        changes.at(i)(changed);
        EXPECT_NE(changed, wallpaper);
        EXPECT_FALSE(cache.contains(changed));
    }
    // A record decoded again from the same JSON finds the cached entry.
    EXPECT_TRUE(cache.contains(ThemeWallpaper::fromJson(wallpaper.toJson())));
    EXPECT_EQ(qHash(wallpaper, 7), qHash(ThemeWallpaper::fromJson(wallpaperJson()), 7));
}

TEST(ThemeArt, RoundTripsWithEveryOptionalAndKeepsTextsAsDecoded)
{
    const ThemeArt art = ThemeArt::fromJson(artJson());
    EXPECT_EQ(art.focalPlacement, ArtFocalPlacement::LowerMiddle);
    EXPECT_EQ(art.motifs, QStringList({u"pine cone"_s, u"plaid"_s}));
    EXPECT_EQ(art.widgetFrame, u"birch bark border"_s);
    ASSERT_TRUE(art.requiredText);
    EXPECT_EQ(art.requiredText->value(0), (ArtText{u"Cabin 9"_s, u"on the door sign"_s}));
    EXPECT_EQ(art.toJson(), artJson());

    QJsonObject untrimmed = artJson();
    untrimmed.insert(u"subject"_s, u"  "_s);
    untrimmed.insert(u"motifs"_s, QJsonArray{u" Cranes "_s, u"cranes"_s});
    const ThemeArt raw = ThemeArt::fromJson(untrimmed);
    EXPECT_EQ(raw.subject, u"  "_s);
    EXPECT_EQ(raw.motifs, QStringList({u" Cranes "_s, u"cranes"_s}));
}

TEST(ThemeArt, AbsentNullAndEmptyOptionalsStayDistinct)
{
    QJsonObject absent = artJson();
    for (const QString &key : {u"motifs"_s, u"widgetFrame"_s, u"requiredText"_s})
        absent.remove(key);
    QJsonObject null = artJson();
    for (const QString &key : {u"motifs"_s, u"widgetFrame"_s, u"requiredText"_s})
        null.insert(key, QJsonValue::Null);

    for (const QJsonObject &json : {absent, null}) {
        const ThemeArt art = ThemeArt::fromJson(json);
        EXPECT_EQ(art.motifs, std::nullopt);
        EXPECT_EQ(art.widgetFrame, std::nullopt);
        EXPECT_EQ(art.requiredText, std::nullopt);
        EXPECT_EQ(art.toJson(), absent);
    }

    QJsonObject empty = absent;
    empty.insert(u"motifs"_s, QJsonArray{});
    empty.insert(u"requiredText"_s, QJsonArray{});
    const ThemeArt emptyLists = ThemeArt::fromJson(empty);
    EXPECT_EQ(emptyLists.motifs, QStringList{});
    EXPECT_EQ(emptyLists.toJson(), empty);
    const ThemeArt noLists = ThemeArt::fromJson(absent);
    EXPECT_NE(emptyLists, noLists);
    EXPECT_NE(qHash(emptyLists), qHash(noLists));
}

// ---- malformed input
// -----------------------------------------------------------------------------

enum class Part {
    Widget,
    Wallpaper,
    Art
};

struct MalformedArtCase
{
    const char *name;
    Part part;
    const char *key;   // member replaced (or removed when `value` is nullptr)
    const char *value; // JSON text of the replacement; nullptr removes the key
    const char *path;  // the field the error must name
};

class MalformedInput : public ::testing::TestWithParam<MalformedArtCase>
{};

void decode(Part part, const QJsonValue &json)
{
    switch (part) {
    case Part::Widget:
        ThemeWidget::fromJson(json, u"widget"_s);
        return;
    case Part::Wallpaper:
        ThemeWallpaper::fromJson(json, u"wallpaper"_s);
        return;
    case Part::Art:
        ThemeArt::fromJson(json, u"art"_s);
        return;
    }
}

TEST_P(MalformedInput, FailsWithADecodingErrorNamingTheField)
{
    const MalformedArtCase &c = GetParam();
    QJsonValue json;
    if (c.key == nullptr) {
        json = QJsonDocument::fromJson(QByteArray("[") + c.value + "]").array().at(0);
    } else {
        QJsonObject object = c.part == Part::Widget      ? widgetJson()
                             : c.part == Part::Wallpaper ? wallpaperJson()
                                                         : artJson();
        if (c.value == nullptr)
            object.remove(QString::fromUtf8(c.key));
        else
            object.insert(QString::fromUtf8(c.key),
                          QJsonDocument::fromJson(QByteArray("[") + c.value + "]").array().at(0));
        json = object;
    }
    try {
        decode(c.part, json);
        FAIL() << "decoded";
    } catch (const DecodingError &e) {
        EXPECT_EQ(e.path(), QString::fromUtf8(c.path)) << e.userMessage().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, MalformedInput,
    ::testing::Values(
        MalformedArtCase{"widget_array", Part::Widget, nullptr, "[]", "widget"},
        MalformedArtCase{"widget_null", Part::Widget, nullptr, "null", "widget"},
        MalformedArtCase{"widget_no_shadow", Part::Widget, "shadow", nullptr, "widget.shadow"},
        MalformedArtCase{"widget_no_showDate", Part::Widget, "showDate", nullptr,
                         "widget.showDate"},
        MalformedArtCase{"widget_null_clockFormat", Part::Widget, "clockFormat", "null",
                         "widget.clockFormat"},
        MalformedArtCase{"widget_text_borderWidth", Part::Widget, "borderWidth", "\"1\"",
                         "widget.borderWidth"},
        MalformedArtCase{"widget_text_showDate", Part::Widget, "showDate", "\"true\"",
                         "widget.showDate"},
        MalformedArtCase{"widget_unknown_material", Part::Widget, "material", "\"frosted\"",
                         "widget.material"},
        MalformedArtCase{"widget_cased_corner", Part::Widget, "cornerStyle", "\"Rounded\"",
                         "widget.cornerStyle"},
        MalformedArtCase{"widget_unknown_frame", Part::Widget, "frame", "\"oak\"", "widget.frame"},
        MalformedArtCase{"widget_number_frame", Part::Widget, "frame", "3", "widget.frame"},
        MalformedArtCase{"wallpaper_string", Part::Wallpaper, nullptr, "\"solid\"", "wallpaper"},
        MalformedArtCase{"wallpaper_no_grain", Part::Wallpaper, "grain", nullptr,
                         "wallpaper.grain"},
        MalformedArtCase{"wallpaper_no_colors", Part::Wallpaper, "colors", nullptr,
                         "wallpaper.colors"},
        MalformedArtCase{"wallpaper_null_tintOpacity", Part::Wallpaper, "tintOpacity", "null",
                         "wallpaper.tintOpacity"},
        MalformedArtCase{"wallpaper_kind_linear", Part::Wallpaper, "kind", "\"linear\"",
                         "wallpaper.kind"},
        MalformedArtCase{"wallpaper_unknown_pattern", Part::Wallpaper, "pattern", "\"hexagons\"",
                         "wallpaper.pattern"},
        MalformedArtCase{"wallpaper_colors_string", Part::Wallpaper, "colors", "\"#FFFFFF\"",
                         "wallpaper.colors"},
        MalformedArtCase{"wallpaper_bad_first_color", Part::Wallpaper, "colors", "[\"#12\"]",
                         "wallpaper.colors[0]"},
        MalformedArtCase{"wallpaper_null_second_color", Part::Wallpaper, "colors",
                         "[\"#000000\", null]", "wallpaper.colors[1]"},
        MalformedArtCase{"wallpaper_named_patternColor", Part::Wallpaper, "patternColor", "\"red\"",
                         "wallpaper.patternColor"},
        MalformedArtCase{"wallpaper_number_tintColor", Part::Wallpaper, "tintColor", "0",
                         "wallpaper.tintColor"},
        MalformedArtCase{"wallpaper_text_angle", Part::Wallpaper, "angle", "\"90\"",
                         "wallpaper.angle"},
        MalformedArtCase{"art_array", Part::Art, nullptr, "[]", "art"},
        MalformedArtCase{"art_no_iconStyle", Part::Art, "iconStyle", nullptr, "art.iconStyle"},
        MalformedArtCase{"art_null_subject", Part::Art, "subject", "null", "art.subject"},
        MalformedArtCase{"art_number_weather", Part::Art, "weather", "3", "art.weather"},
        MalformedArtCase{"art_bottom_placement", Part::Art, "focalPlacement", "\"bottom\"",
                         "art.focalPlacement"},
        MalformedArtCase{"art_motifs_string", Part::Art, "motifs", "\"cranes\"", "art.motifs"},
        MalformedArtCase{"art_motif_number", Part::Art, "motifs", "[\"pine\", 4]", "art.motifs[1]"},
        MalformedArtCase{"art_widgetFrame_object", Part::Art, "widgetFrame", "{}",
                         "art.widgetFrame"},
        MalformedArtCase{"art_requiredText_object", Part::Art, "requiredText", "{}",
                         "art.requiredText"},
        MalformedArtCase{"art_requiredText_string_entry", Part::Art, "requiredText", "[\"Cabin\"]",
                         "art.requiredText[0]"},
        MalformedArtCase{"art_requiredText_no_placement", Part::Art, "requiredText",
                         "[{\"text\": \"Cabin\"}]", "art.requiredText[0].placement"},
        MalformedArtCase{
            "art_requiredText_null_text", Part::Art, "requiredText",
            "[{\"text\": \"A\", \"placement\": \"p\"}, {\"text\": null, \"placement\": \"p\"}]",
            "art.requiredText[1].text"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RecipeParts, IgnoreUnknownKeys)
{
    QJsonObject widget = widgetJson();
    widget.insert(u"glow"_s, 1);
    EXPECT_EQ(ThemeWidget::fromJson(widget), ThemeWidget::fromJson(widgetJson()));
    QJsonObject wallpaper = wallpaperJson();
    wallpaper.insert(u"blur"_s, 1);
    EXPECT_EQ(ThemeWallpaper::fromJson(wallpaper), ThemeWallpaper::fromJson(wallpaperJson()));
    QJsonObject art = artJson();
    art.insert(u"artist"_s, u"x"_s);
    EXPECT_EQ(ThemeArt::fromJson(art), ThemeArt::fromJson(artJson()));
}

// ---- schema nodes
// ---------------------------------------------------------------------------------

// Every node may use only the allowed keywords; every object node forbids extra properties and
// lists its required keys sorted, each one a declared property.
void expectConventions(const JSONValue &node, const QString &where)
{
    SCOPED_TRACE(where.toStdString());
    const JSONValue::Object *object = node.objectValue();
    ASSERT_NE(object, nullptr);
    static const QSet<QString> keywords{
        u"type"_s,        u"properties"_s, u"required"_s, u"additionalProperties"_s,
        u"description"_s, u"enum"_s,       u"items"_s};
    for (const QString &key : object->keys())
        EXPECT_TRUE(keywords.contains(key)) << key.toStdString();
    const QString type = *node.member(u"type"_s)->stringValue();
    if (type == u"object"_s) {
        EXPECT_EQ(nodeAt(node, {u"additionalProperties"_s}), JSONValue(false));
        const QStringList required = strings(*node.member(u"required"_s));
        QStringList sorted = required;
        sorted.sort();
        EXPECT_EQ(required, sorted);
        const JSONValue::Object properties = *node.member(u"properties"_s)->objectValue();
        for (const QString &key : required)
            EXPECT_TRUE(properties.contains(key)) << key.toStdString();
        for (auto it = properties.begin(); it != properties.end(); ++it)
            expectConventions(it.value(), where + u"."_s + it.key());
    } else if (type == u"array"_s) {
        expectConventions(*node.member(u"items"_s), where + u"[]"_s);
    } else {
        EXPECT_NE(node.member(u"description"_s), nullptr);
    }
}

TEST(PartSchemas, FollowTheSchemaConventions)
{
    expectConventions(ThemeWidget::schema(), u"widget"_s);
    expectConventions(ThemeWallpaper::schema(), u"wallpaper"_s);
    expectConventions(ThemeArt::schema(), u"art"_s);
}

TEST(PartSchemas, WidgetNode)
{
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const JSONValue node = ThemeWidget::schema();
    EXPECT_EQ(strings(*node.member(u"required"_s)),
              QStringList({u"borderWidth"_s, u"clockFormat"_s, u"cornerStyle"_s, u"material"_s,
                           u"paddingScale"_s, u"shadow"_s, u"showDate"_s}));
    EXPECT_EQ(node.member(u"properties"_s)->objectValue()->size(), 8);
    EXPECT_EQ(
        nodeAt(node, {u"description"_s}),
        JSONValue(
            u"The desktop widgets (clock and others). With painted art, always choose `frame`."_s));
    EXPECT_EQ(strings(nodeAt(node, {u"properties"_s, u"frame"_s, u"enum"_s})),
              QStringList({u"glass"_s, u"wood"_s, u"stone"_s, u"parchment"_s, u"carpet"_s,
                           u"neon"_s, u"pixel"_s, u"bevel"_s, u"paper"_s, u"metal"_s}));
    EXPECT_EQ(strings(nodeAt(node, {u"properties"_s, u"clockFormat"_s, u"enum"_s})),
              QStringList({u"twelveHour"_s, u"twentyFourHour"_s}));
    EXPECT_EQ(
        nodeAt(node, {u"properties"_s, u"borderWidth"_s}),
        JSONValue(JSONValue::Object{{u"type"_s, u"number"_s},
                                    {u"description"_s, u"Border width in points, 0 to 4."_s}}));
    EXPECT_EQ(nodeAt(node, {u"properties"_s, u"paddingScale"_s, u"description"_s}),
              JSONValue(u"Padding multiplier, 0.6 to 1.8."_s));
    EXPECT_EQ(nodeAt(node, {u"properties"_s, u"showDate"_s, u"type"_s}), JSONValue(u"boolean"_s));

    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(nodeAt(ThemeWidget::schema(), {u"properties"_s, u"paddingScale"_s, u"description"_s}),
              JSONValue(u"Padding multiplier, 0,6 to 1,8."_s));
}

TEST(PartSchemas, WallpaperNode)
{
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const JSONValue node = ThemeWallpaper::schema();
    EXPECT_EQ(node.member(u"description"_s), nullptr);
    EXPECT_EQ(strings(*node.member(u"required"_s)),
              QStringList({u"angle"_s, u"colors"_s, u"grain"_s, u"kind"_s, u"pattern"_s,
                           u"patternColor"_s, u"patternScale"_s, u"tintColor"_s, u"tintOpacity"_s,
                           u"vignette"_s}));
    EXPECT_EQ(strings(nodeAt(node, {u"properties"_s, u"kind"_s, u"enum"_s})),
              QStringList({u"keepCurrent"_s, u"solid"_s, u"linearGradient"_s, u"radialGradient"_s,
                           u"meshGradient"_s, u"pattern"_s}));
    EXPECT_EQ(strings(nodeAt(node, {u"properties"_s, u"pattern"_s, u"enum"_s})),
              QStringList({u"none"_s, u"dots"_s, u"grid"_s, u"stripes"_s, u"checker"_s, u"stars"_s,
                           u"noise"_s, u"waves"_s, u"pixelGrid"_s}));
    EXPECT_EQ(nodeAt(node, {u"properties"_s, u"colors"_s}),
              JSONValue(JSONValue::Object{
                  {u"type"_s, u"array"_s},
                  {u"items"_s, JSONValue::Object{{u"type"_s, u"string"_s},
                                                 {u"description"_s, u"Hex color."_s}}},
                  {u"description"_s, u"1 to 4 colors."_s}}));
    // Colour fields here are plain strings, without the colour node's "Hex color #RRGGBB…" lead.
    EXPECT_EQ(
        nodeAt(node, {u"properties"_s, u"patternColor"_s}),
        JSONValue(JSONValue::Object{
            {u"type"_s, u"string"_s},
            {u"description"_s, u"Hex color of the pattern; use opacity to keep it subtle."_s}}));
    EXPECT_EQ(nodeAt(node, {u"properties"_s, u"grain"_s, u"description"_s}),
              JSONValue(u"Film grain, 0 to 0.6."_s));
    EXPECT_EQ(nodeAt(node, {u"properties"_s, u"patternScale"_s, u"description"_s}),
              JSONValue(u"Pattern size multiplier, 0.5 to 3."_s));
    EXPECT_EQ(nodeAt(node, {u"properties"_s, u"tintOpacity"_s, u"description"_s}),
              JSONValue(u"Tint opacity, 0 to 0.8. 0 = no tint."_s));
}

TEST(PartSchemas, ArtNodeRequiresAllElevenKeys)
{
    const JSONValue node = ThemeArt::schema();
    EXPECT_EQ(strings(*node.member(u"required"_s)),
              QStringList({u"focalPlacement"_s, u"iconStyle"_s, u"medium"_s, u"motifs"_s,
                           u"requiredText"_s, u"setting"_s, u"style"_s, u"subject"_s,
                           u"timeOfDay"_s, u"weather"_s, u"widgetFrame"_s}));
    EXPECT_EQ(
        nodeAt(node, {u"description"_s}),
        JSONValue(
            u"Art direction for the painted wallpaper and the matching icon set. Original art "
            u"only."_s));
    EXPECT_EQ(strings(nodeAt(node, {u"properties"_s, u"focalPlacement"_s, u"enum"_s})),
              QStringList({u"awayFromIcons"_s, u"lowerMiddle"_s, u"center"_s, u"left"_s, u"right"_s,
                           u"top"_s}));
    EXPECT_EQ(
        nodeAt(node, {u"properties"_s, u"subject"_s, u"description"_s}),
        JSONValue(u"The one focal subject of the painting, e.g. \"a log cabin study with a glowing "
                  u"fireplace\"."_s));
    EXPECT_EQ(
        nodeAt(node, {u"properties"_s, u"motifs"_s, u"description"_s}),
        JSONValue(
            u"4\u20138 specific motifs from this world's own culture and craft that every painted "
            u"icon and app symbol draws on: ornaments, patterns, emblems, materials, plants, "
            u"signature colors."_s));
    EXPECT_EQ(nodeAt(node, {u"properties"_s, u"motifs"_s, u"items"_s, u"type"_s}),
              JSONValue(u"string"_s));

    const JSONValue item = nodeAt(node, {u"properties"_s, u"requiredText"_s, u"items"_s});
    EXPECT_EQ(strings(*item.member(u"required"_s)), QStringList({u"placement"_s, u"text"_s}));
    EXPECT_EQ(item.member(u"description"_s), nullptr);
    EXPECT_EQ(
        nodeAt(item, {u"properties"_s, u"placement"_s, u"description"_s}),
        JSONValue(u"Where they are painted, e.g. \"on the neon globe sign at the center\"."_s));
}

// ---- cleaning helpers
// ------------------------------------------------------------------------------

TEST(ThemeArtCleaning, MotifsAreTrimmedCutAndDeduplicatedCaseInsensitively)
{
    EXPECT_EQ(ThemeArt::cleanedMotifs(std::nullopt), std::nullopt);
    EXPECT_EQ(ThemeArt::cleanedMotifs(QStringList{}), std::nullopt);
    EXPECT_EQ(ThemeArt::cleanedMotifs(QStringList{u"  "_s, u"\n"_s}), std::nullopt);
    EXPECT_EQ(ThemeArt::cleanedMotifs(QStringList{u" Cranes "_s, u"cranes"_s, u"pine"_s}),
              QStringList({u"Cranes"_s, u"pine"_s}));

    // Ten motifs, two differing only in case: the second of the pair goes, then at most eight stay.
    QStringList ten{u"Kite"_s, u"kite"_s};
    for (int i = 1; i <= 8; ++i)
        ten.append(u"motif %1"_s.arg(i));
    QStringList expected{u"Kite"_s};
    for (int i = 1; i <= 7; ++i)
        expected.append(u"motif %1"_s.arg(i));
    EXPECT_EQ(ThemeArt::cleanedMotifs(ten), expected);

    // Blank entries do not take one of the eight places; long ones are cut after trimming, by
    // user-perceived characters.
    QStringList withBlanks{u""_s, u" "_s};
    for (int i = 1; i <= 8; ++i)
        withBlanks.append(u"m%1"_s.arg(i));
    EXPECT_EQ(ThemeArt::cleanedMotifs(withBlanks)->size(), 8);
    const QString flag = u"\U0001F1EF\U0001F1F5"_s;
    const QString longMotif = u"   "_s + QString(59, u'a') + flag + flag;
    EXPECT_EQ(ThemeArt::cleanedMotifs(QStringList{longMotif}),
              QStringList{QString(59, u'a') + flag});
}

TEST(ThemeArtCleaning, RequiredTextDropsRatherThanCutsAndFillsPlacements)
{
    EXPECT_EQ(ThemeArt::cleanedRequiredText(std::nullopt), std::nullopt);
    EXPECT_EQ(ThemeArt::cleanedRequiredText(QList<ArtText>{{u" \n "_s, u"on the sign"_s}}),
              std::nullopt);

    const QString sixty(60, u'x');
    const QList<ArtText> entries{
        {u" Open Late "_s, u"  on the neon sign  "_s},
        {QString(61, u'y'), u"too long to paint"_s},
        {u"\t"_s + sixty, u""_s},
        {u"Open Late"_s, u"a repeat"_s},
        {u"open late"_s, QString(130, u'p')},
        {u"Fourth"_s, u"never kept"_s},
    };
    const QList<ArtText> expected{
        {u"Open Late"_s, u"on the neon sign"_s},
        {sixty, u"in the scene"_s},
        {u"open late"_s, QString(120, u'p')},
    };
    EXPECT_EQ(ThemeArt::cleanedRequiredText(entries), expected);
}

// ---- the wish plan's action
// ---------------------------------------------------------------------------

TEST(WishAction, RawValuesInDeclarationOrderAndStrictParsing)
{
    EXPECT_EQ(allRawValues<WishAction>(),
              QStringList({u"applyTheme"_s, u"patchTheme"_s, u"applyWorld"_s, u"undo"_s, u"reset"_s,
                           u"unsupported"_s, u"bringToLife"_s}));
    EXPECT_EQ(strings(nodeAt(enumSchema<WishAction>(u"What to do."_s), {u"enum"_s})),
              allRawValues<WishAction>());
    for (const auto &[action, raw] : EnumRawValues<WishAction>::values)
        EXPECT_EQ(enumFromRawValue<WishAction>(QString::fromUtf8(raw)), action);
    EXPECT_EQ(enumFromRawValue<WishAction>(u"redo"_s), std::nullopt);
    EXPECT_EQ(enumFromRawValue<WishAction>(u"ApplyTheme"_s), std::nullopt);
    EXPECT_EQ(QSet<WishAction>({WishAction::Undo, WishAction::Undo, WishAction::Reset}).size(), 2);
}

} // namespace
} // namespace brivel
