// SPDX-License-Identifier: MIT
#include "SchemaNodes.h"
#include "style/FontCatalog.h"
#include "recipe/ThemeRecipe.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;
using test::nodeAt;
using test::strings;

const QStringList kProperties = {u"properties"_s};

TEST(RecipeSchema, WholeRecipeNodeHasElevenPropertiesAndRequiresAllButArt)
{
    const JSONValue schema = ThemeRecipe::schema(FontCatalog::systemOnly().available);

    EXPECT_EQ(nodeAt(schema, {u"type"_s}), JSONValue(u"object"_s));
    EXPECT_EQ(nodeAt(schema, {u"additionalProperties"_s}), JSONValue(false));
    EXPECT_EQ(schema.member(u"description"_s), nullptr);
    const JSONValue properties = nodeAt(schema, kProperties);
    ASSERT_NE(properties.objectValue(), nullptr);
    EXPECT_EQ(properties.objectValue()->keys(),
              (QStringList{u"ambient"_s, u"art"_s, u"dock"_s, u"grid"_s, u"icons"_s, u"mood"_s,
                           u"name"_s, u"palette"_s, u"typography"_s, u"wallpaper"_s, u"widget"_s}));
    EXPECT_EQ(strings(nodeAt(schema, {u"required"_s})),
              (QStringList{u"ambient"_s, u"dock"_s, u"grid"_s, u"icons"_s, u"mood"_s, u"name"_s,
                           u"palette"_s, u"typography"_s, u"wallpaper"_s, u"widget"_s}));

    EXPECT_EQ(nodeAt(schema, {u"properties"_s, u"name"_s}),
              JSONValue(JSONValue::Object{
                  {u"type"_s, u"string"_s},
                  {u"description"_s, u"Short evocative theme name, at most 40 characters."_s}}));
    EXPECT_EQ(
        nodeAt(schema, {u"properties"_s, u"mood"_s}),
        JSONValue(JSONValue::Object{
            {u"type"_s, u"string"_s},
            {u"description"_s, u"One sentence describing the mood, at most 140 characters."_s}}));
}

TEST(RecipeSchema, EmbedsEachPartsOwnNode)
{
    const QList<FontFamily> catalog = FontCatalog::systemOnly().available;
    const JSONValue schema = ThemeRecipe::schema(catalog);
    const auto property = [&](const char *key) {
        return nodeAt(schema, {u"properties"_s, QString::fromLatin1(key)});
    };
    EXPECT_EQ(property("palette"), ThemePalette::schema());
    EXPECT_EQ(property("typography"), ThemeTypography::schema(catalog));
    EXPECT_EQ(property("icons"), ThemeIcons::schema());
    EXPECT_EQ(property("grid"), ThemeGrid::schema());
    EXPECT_EQ(property("widget"), ThemeWidget::schema());
    EXPECT_EQ(property("wallpaper"), ThemeWallpaper::schema());
    EXPECT_EQ(property("ambient"), ThemeAmbient::schema());
    EXPECT_EQ(property("art"), ThemeArt::schema());
    EXPECT_EQ(property("dock"), ThemeDock::schema(catalog));
}

TEST(RecipeSchema, OffersExactlyTheCatalogsFamiliesInCatalogOrder)
{
    // Catalog order, not declaration order: New York is declared after SF Pro.
    const QList<FontFamily> catalog{FontFamily::NewYork, FontFamily::SfPro};
    const JSONValue schema = ThemeRecipe::schema(catalog);
    const QStringList expected{u"New York"_s, u"SF Pro"_s};
    for (const char *font : {"label", "widget", "clock"}) {
        EXPECT_EQ(strings(nodeAt(schema, {u"properties"_s, u"typography"_s, u"properties"_s,
                                          QString::fromLatin1(font), u"properties"_s, u"family"_s,
                                          u"enum"_s})),
                  expected)
            << font;
    }
    EXPECT_EQ(strings(nodeAt(schema, {u"properties"_s, u"dock"_s, u"properties"_s, u"labelFont"_s,
                                      u"properties"_s, u"family"_s, u"enum"_s})),
              expected);

    // A fresh build for the same catalog is the same tree.
    EXPECT_EQ(ThemeRecipe::schema(catalog), schema);
    EXPECT_NE(ThemeRecipe::schema({FontFamily::SfPro}), schema);
}

} // namespace
} // namespace brivel
