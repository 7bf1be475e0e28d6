// SPDX-License-Identifier: MIT
#include "recipe/ThemeRecipe.h"
#include "recipe/RecipeTestValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace brivel {
namespace {

using test::parsedObject;
using namespace Qt::StringLiterals;

// The default recipe written out by hand from its definition, so a wrong constant in the code
// cannot agree with itself.
QJsonObject expectedDefaultJson()
{
    return parsedObject(R"({
        "name": "Brivel Default",
        "mood": "Your own wallpaper with clean, legible icons.",
        "palette": {"background": "#1C1C1E", "surface": "#2C2C2E99", "surfaceSecondary": "#3A3A3CB3",
                    "textPrimary": "#FFFFFF", "textSecondary": "#EBEBF5", "accent": "#0A84FF",
                    "selectionFill": "#00000047", "selectionStroke": "#FFFFFF66", "shadow": "#000000BF"},
        "typography": {
            "label": {"family": "SF Pro", "weight": "medium", "sizeScale": 1, "letterCase": "asIs", "tracking": 0},
            "widget": {"family": "SF Pro", "weight": "medium", "sizeScale": 1, "letterCase": "asIs", "tracking": 0},
            "clock": {"family": "SF Rounded", "weight": "semibold", "sizeScale": 1, "letterCase": "asIs", "tracking": 0}},
        "icons": {"sizeScale": 1, "backplate": "none", "plateColor": "#FFFFFF33", "tintMode": "original",
                  "tintColors": [], "shadow": 0, "labelPlacement": "below"},
        "grid": {"density": "regular", "alignment": "right"},
        "widget": {"material": "glass", "cornerStyle": "rounded", "borderWidth": 0, "shadow": 0,
                   "paddingScale": 1, "clockFormat": "twelveHour", "showDate": true},
        "wallpaper": {"kind": "keepCurrent", "colors": ["#1C1C1E"], "angle": 0, "pattern": "none",
                      "patternColor": "#FFFFFF", "patternScale": 1, "vignette": 0, "grain": 0,
                      "tintColor": "#000000", "tintOpacity": 0},
        "ambient": {"effect": "none", "intensity": "medium", "colors": ["#FFFFFF"]},
        "dock": {"shelf": "glass", "shelfColor": "#3A3A3CB3", "trimColor": "#FFFFFF66", "iconFrame": "none",
                 "frameColor": "#FFFFFF33", "indicator": "dot", "indicatorColor": "#FFFFFF",
                 "labelFont": {"family": "SF Pro", "weight": "medium", "sizeScale": 1, "letterCase": "asIs", "tracking": 0},
                 "appIcons": {"style": "framed", "tint": "gold", "tintStrength": 0.45}}
    })");
}

ThemeArt sampleArt()
{
    ThemeArt art;
    art.subject = u"a lighthouse"_s;
    art.setting = u"rocky coast"_s;
    art.timeOfDay = u"dusk"_s;
    art.weather = u"light fog"_s;
    art.medium = u"gouache illustration"_s;
    art.style = u"muted blues"_s;
    art.iconStyle = u"painted shells"_s;
    art.motifs = QStringList{u"gulls"_s};
    return art;
}

TEST(ThemeRecipe, DefaultEncodesToTenKeysWithTheDocumentedValuesAndDecodesBackEqual)
{
    const ThemeRecipe &recipe = ThemeRecipe::defaultRecipe();
    const QJsonObject json = recipe.toJson();

    EXPECT_EQ(json.size(), 10);
    EXPECT_FALSE(json.contains(u"art"_s));
    EXPECT_EQ(json, expectedDefaultJson());
    EXPECT_EQ(ThemeRecipe::fromJson(json), recipe);

    // Through text too, as the theme history and saved worlds store it.
    const QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Compact);
    EXPECT_EQ(ThemeRecipe::fromJson(QJsonDocument::fromJson(text).object()), recipe);

    // One shared value.
    EXPECT_EQ(&ThemeRecipe::defaultRecipe(), &recipe);
}

TEST(ThemeRecipe, OptionalPartsAreAbsentWhenMissingOrNullAndLeftOutWhenEncoding)
{
    QJsonObject json = expectedDefaultJson();
    json.insert(u"dock"_s, QJsonValue::Null);
    json.insert(u"art"_s, QJsonValue::Null);
    const ThemeRecipe withoutDock = ThemeRecipe::fromJson(json);
    EXPECT_FALSE(withoutDock.dock.has_value());
    EXPECT_FALSE(withoutDock.art.has_value());

    const QJsonObject encoded = withoutDock.toJson();
    EXPECT_EQ(encoded.size(), 9);
    EXPECT_FALSE(encoded.contains(u"dock"_s));
    EXPECT_FALSE(encoded.contains(u"art"_s));

    json.remove(u"dock"_s);
    json.remove(u"art"_s);
    EXPECT_EQ(ThemeRecipe::fromJson(json), withoutDock);

    ThemeRecipe withArt = ThemeRecipe::defaultRecipe();
    withArt.art = sampleArt();
    const QJsonObject artJson = withArt.toJson();
    EXPECT_EQ(artJson.size(), 11);
    EXPECT_EQ(ThemeRecipe::fromJson(artJson), withArt);
}

TEST(ThemeRecipe, TextsAreTakenAsTheyAreAndUnknownKeysIgnored)
{
    QJsonObject json = expectedDefaultJson();
    json.insert(u"version"_s, 3);
    json.insert(u"name"_s, u"  A very long name that is well beyond the forty character limit  "_s);
    json.insert(u"mood"_s, QString());
    const ThemeRecipe recipe = ThemeRecipe::fromJson(json);
    EXPECT_EQ(recipe.name, u"  A very long name that is well beyond the forty character limit  "_s);
    EXPECT_TRUE(recipe.mood.isEmpty());
    EXPECT_FALSE(recipe.toJson().contains(u"version"_s));
}

struct MalformedRecipe
{
    const char *name;
    std::function<QJsonValue()> json;
    QString path;
};

QJsonValue withChange(const std::function<void(QJsonObject &)> &change)
{
    QJsonObject json = expectedDefaultJson();
    change(json);
    return json;
}

QJsonObject withMember(QJsonObject object, const QString &key, const QJsonValue &value)
{
    object.insert(key, value);
    return object;
}

class MalformedRecipeTest : public testing::TestWithParam<MalformedRecipe>
{};

TEST_P(MalformedRecipeTest, FailsWithADecodingErrorNamingTheField)
{
    const MalformedRecipe &param = GetParam();
    try {
        ThemeRecipe::fromJson(param.json());
        FAIL() << "decoded " << param.name;
    } catch (const DecodingError &error) {
        EXPECT_EQ(error.path(), param.path)
            << param.name << ": " << error.userMessage().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    ThemeRecipe, MalformedRecipeTest,
    testing::Values(
        MalformedRecipe{"notAnObject", [] { return QJsonValue(u"recipe"_s); }, u""_s},
        MalformedRecipe{"array", [] { return QJsonValue(QJsonArray{}); }, u""_s},
        MalformedRecipe{"missingAmbient",
                        [] { return withChange([](QJsonObject &j) { j.remove(u"ambient"_s); }); },
                        u"ambient"_s},
        MalformedRecipe{"missingName",
                        [] { return withChange([](QJsonObject &j) { j.remove(u"name"_s); }); },
                        u"name"_s},
        MalformedRecipe{"nullPalette",
                        [] {
                            return withChange(
                                [](QJsonObject &j) { j.insert(u"palette"_s, QJsonValue::Null); });
                        },
                        u"palette"_s},
        MalformedRecipe{"moodNumber",
                        [] { return withChange([](QJsonObject &j) { j.insert(u"mood"_s, 3); }); },
                        u"mood"_s},
        MalformedRecipe{
            "gridString",
            [] { return withChange([](QJsonObject &j) { j.insert(u"grid"_s, u"dense"_s); }); },
            u"grid"_s},
        MalformedRecipe{"fiveDigitAccent",
                        [] {
                            return withChange([](QJsonObject &j) {
                                j.insert(u"palette"_s, withMember(j.value(u"palette"_s).toObject(),
                                                                  u"accent"_s, u"#12345"_s));
                            });
                        },
                        u"palette.accent"_s},
        MalformedRecipe{"unknownClockFamily",
                        [] {
                            return withChange([](QJsonObject &j) {
                                QJsonObject typography = j.value(u"typography"_s).toObject();
                                typography.insert(
                                    u"clock"_s, withMember(typography.value(u"clock"_s).toObject(),
                                                           u"family"_s, u"Comic Sans"_s));
                                j.insert(u"typography"_s, typography);
                            });
                        },
                        u"typography.clock.family"_s},
        MalformedRecipe{"dockMissingShelf",
                        [] {
                            return withChange([](QJsonObject &j) {
                                QJsonObject dock = j.value(u"dock"_s).toObject();
                                dock.remove(u"shelf"_s);
                                j.insert(u"dock"_s, dock);
                            });
                        },
                        u"dock.shelf"_s},
        MalformedRecipe{"artNotAnObject",
                        [] { return withChange([](QJsonObject &j) { j.insert(u"art"_s, true); }); },
                        u"art"_s},
        MalformedRecipe{"artMissingSubject",
                        [] {
                            return withChange([](QJsonObject &j) {
                                QJsonObject art = sampleArt().toJson();
                                art.remove(u"subject"_s);
                                j.insert(u"art"_s, art);
                            });
                        },
                        u"art.subject"_s}),
    [](const testing::TestParamInfo<MalformedRecipe> &info) {
        return std::string(info.param.name);
    });

TEST(ThemeRecipe, FiveDigitAccentFailsWithTheColourMessageForThatText)
{
    QJsonObject json = expectedDefaultJson();
    json.insert(u"palette"_s,
                withMember(json.value(u"palette"_s).toObject(), u"accent"_s, u"#12345"_s));
    try {
        ThemeRecipe::fromJson(json);
        FAIL();
    } catch (const DecodingError &error) {
        EXPECT_TRUE(error.detail().contains(u"#12345"_s)) << error.detail().toStdString();
    }
}

TEST(ThemeRecipe, TextsCompareCanonicallyButExactlyOtherwise)
{
    const ThemeRecipe base = ThemeRecipe::defaultRecipe();
    // "Café Noël" composed (NFC) and decomposed (NFD).
    const QString composed = u"Caf\u00E9 No\u00EBl"_s;
    const QString decomposed = u"Cafe\u0301 Noe\u0308l"_s;
    ASSERT_NE(composed, decomposed);

    ThemeRecipe a = base;
    ThemeRecipe b = base;
    a.name = composed;
    b.name = decomposed;
    a.mood = u"A warm \u00C5ngstr\u00F6m glow."_s;
    b.mood = u"A warm A\u030Angstro\u0308m glow."_s;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(qHash(a, 7), qHash(b, 7));
    EXPECT_EQ(QSet<ThemeRecipe>({a, b}).size(), 1);

    struct Case
    {
        const char *name;
        std::function<void(ThemeRecipe &)> change;
    };
    const Case differing[] = {
        {"trailing space in name", [](ThemeRecipe &r) { r.name += u' '; }},
        {"case of mood", [](ThemeRecipe &r) { r.mood = r.mood.toUpper(); }},
        {"accent", [](ThemeRecipe &r) { r.palette.accent = ThemeColor(1, 0, 0); }},
        {"clock weight", [](ThemeRecipe &r) { r.typography.clock.weight = ThemeFontWeight::Bold; }},
        {"grid", [](ThemeRecipe &r) { r.grid.density = GridDensity::Compact; }},
        {"ambient colours", [](ThemeRecipe &r) { r.ambient.colors.clear(); }},
        {"art present", [](ThemeRecipe &r) { r.art = sampleArt(); }},
        {"dock absent", [](ThemeRecipe &r) { r.dock.reset(); }},
        {"dock shelf", [](ThemeRecipe &r) { r.dock->shelf = DockShelf::Wood; }},
    };
    for (const Case &c : differing) {
        ThemeRecipe changed = a;
        c.change(changed);
        EXPECT_NE(changed, a) << c.name;
        EXPECT_NE(qHash(changed), qHash(a)) << c.name;
    }

    // Copies are whole values: changing the copy's optional part leaves the original alone.
    ThemeRecipe copy = base;
    copy.dock->shelf = DockShelf::Neon;
    EXPECT_EQ(ThemeRecipe::defaultRecipe().dock->shelf, DockShelf::Glass);
}

} // namespace
} // namespace brivel
