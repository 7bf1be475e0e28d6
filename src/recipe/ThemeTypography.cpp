// SPDX-License-Identifier: MIT
#include "recipe/ThemeTypography.h"

#include <QHashFunctions>

using namespace Qt::StringLiterals;

namespace brivel {

namespace {
const QString kFamily = u"family"_s;
const QString kWeight = u"weight"_s;
const QString kTypographySizeScale = u"sizeScale"_s;
const QString kLetterCase = u"letterCase"_s;
const QString kTracking = u"tracking"_s;
const QString kLabel = u"label"_s;
const QString kTypographyWidget = u"widget"_s;
const QString kClock = u"clock"_s;
} // namespace

QFont::Weight fontWeight(ThemeFontWeight weight)
{
    switch (weight) {
    case ThemeFontWeight::Light:
        return QFont::Light;
    case ThemeFontWeight::Regular:
        return QFont::Normal;
    case ThemeFontWeight::Medium:
        return QFont::Medium;
    case ThemeFontWeight::Semibold:
        return QFont::DemiBold;
    case ThemeFontWeight::Bold:
        return QFont::Bold;
    case ThemeFontWeight::Heavy:
        return QFont::ExtraBold;
    }
    return QFont::Normal;
}

QJsonObject ThemeFont::toJson() const
{
    return QJsonObject{{kFamily, rawValue(family)},
                       {kWeight, rawValue(weight)},
                       {kTypographySizeScale, sizeScale},
                       {kLetterCase, rawValue(letterCase)},
                       {kTracking, tracking}};
}

ThemeFont ThemeFont::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    ThemeFont font;
    font.family = RecipeJson::enumAt<FontFamily>(object, kFamily, path);
    font.weight = RecipeJson::enumAt<ThemeFontWeight>(object, kWeight, path);
    font.sizeScale = RecipeJson::numberAt(object, kTypographySizeScale, path);
    font.letterCase = RecipeJson::enumAt<LetterCase>(object, kLetterCase, path);
    font.tracking = RecipeJson::numberAt(object, kTracking, path);
    return font;
}

JSONValue ThemeFont::schema(const QList<FontFamily> &catalog)
{
    QStringList families;
    families.reserve(catalog.size());
    for (const FontFamily family : catalog)
        families.append(displayName(family));

    const JSONValue::Object properties{
        {kFamily, JSONValue::stringEnumSchema(families, u"Font family from the catalog."_s)},
        {kWeight, enumSchema<ThemeFontWeight>(u"Font weight."_s)},
        {kTypographySizeScale,
         JSONValue::Object{{u"type"_s, u"number"_s},
                           {u"description"_s, u"Size multiplier, "_s + schemaNumberText(0.75)
                                                  + u" to "_s + schemaNumberText(1.5)
                                                  + u". 1 is the default."_s}}},
        {kLetterCase, enumSchema<LetterCase>(u"Letter case transform."_s)},
        {kTracking,
         JSONValue::Object{{u"type"_s, u"number"_s},
                           {u"description"_s, u"Letter spacing in points, "_s + schemaNumberText(-1)
                                                  + u" to "_s + schemaNumberText(6) + u"."_s}}},
    };
    return JSONValue::objectSchema(
        properties, {kFamily, kWeight, kTypographySizeScale, kLetterCase, kTracking});
}

QFont ThemeFont::font(double baseSize, const FontCatalog &catalog) const
{
    return catalog.font(family, fontWeight(weight), baseSize * sizeScale);
}

QJsonObject ThemeTypography::toJson() const
{
    return QJsonObject{
        {kLabel, label.toJson()}, {kTypographyWidget, widget.toJson()}, {kClock, clock.toJson()}};
}

ThemeTypography ThemeTypography::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    ThemeTypography typography;
    typography.label = ThemeFont::fromJson(RecipeJson::required(object, kLabel, path),
                                           RecipeJson::joined(path, kLabel));
    typography.widget = ThemeFont::fromJson(RecipeJson::required(object, kTypographyWidget, path),
                                            RecipeJson::joined(path, kTypographyWidget));
    typography.clock = ThemeFont::fromJson(RecipeJson::required(object, kClock, path),
                                           RecipeJson::joined(path, kClock));
    return typography;
}

JSONValue ThemeTypography::schema(const QList<FontFamily> &catalog)
{
    const JSONValue font = ThemeFont::schema(catalog);
    return JSONValue::objectSchema({{kLabel, font}, {kTypographyWidget, font}, {kClock, font}},
                                   {kLabel, kTypographyWidget, kClock},
                                   u"label = icon names, widget = date line, clock = the time."_s);
}

size_t qHash(const ThemeFont &font, size_t seed)
{
    return qHashMulti(seed, rawValue(font.family), rawValue(font.weight), font.sizeScale,
                      rawValue(font.letterCase), font.tracking);
}

size_t qHash(const ThemeTypography &typography, size_t seed)
{
    return qHashMulti(seed, typography.label, typography.widget, typography.clock);
}

} // namespace brivel
