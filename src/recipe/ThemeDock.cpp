// SPDX-License-Identifier: MIT
#include "recipe/ThemeDock.h"

#include "style/ToolInputDecoding.h"

#include <QHashFunctions>

namespace brivel {

using namespace Qt::StringLiterals;

namespace {
const QString kShelf = u"shelf"_s;
const QString kShelfColor = u"shelfColor"_s;
const QString kTrimColor = u"trimColor"_s;
const QString kIconFrame = u"iconFrame"_s;
const QString kFrameColor = u"frameColor"_s;
const QString kIndicator = u"indicator"_s;
const QString kIndicatorColor = u"indicatorColor"_s;
const QString kLabelFont = u"labelFont"_s;
const QString kAppIcons = u"appIcons"_s;

ThemeColor colorAt(const QJsonObject &object, const QString &key, const QString &path)
{
    return ThemeColor::fromJson(RecipeJson::required(object, key, path),
                                RecipeJson::joined(path, key));
}
} // namespace

QJsonObject ThemeDock::toJson() const
{
    QJsonObject json{{kShelf, rawValue(shelf)},
                     {kShelfColor, shelfColor.toJson()},
                     {kTrimColor, trimColor.toJson()},
                     {kIconFrame, rawValue(iconFrame)},
                     {kFrameColor, frameColor.toJson()},
                     {kIndicator, rawValue(indicator)},
                     {kIndicatorColor, indicatorColor.toJson()},
                     {kLabelFont, labelFont.toJson()}};
    if (appIcons)
        json.insert(kAppIcons, appIcons->toJson());
    return json;
}

ThemeDock ThemeDock::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    ThemeDock dock;
    dock.shelf = RecipeJson::enumAt<DockShelf>(object, kShelf, path);
    dock.shelfColor = colorAt(object, kShelfColor, path);
    dock.trimColor = colorAt(object, kTrimColor, path);
    dock.iconFrame = RecipeJson::enumAt<DockIconFrame>(object, kIconFrame, path);
    dock.frameColor = colorAt(object, kFrameColor, path);
    dock.indicator = RecipeJson::enumAt<DockIndicator>(object, kIndicator, path);
    dock.indicatorColor = colorAt(object, kIndicatorColor, path);
    dock.labelFont = ThemeFont::fromJson(RecipeJson::required(object, kLabelFont, path),
                                         RecipeJson::joined(path, kLabelFont));
    if (const std::optional<QJsonValue> icons = RecipeJson::optional(object, kAppIcons))
        dock.appIcons = DockAppIcons::fromJson(*icons, RecipeJson::joined(path, kAppIcons));
    return dock;
}

JSONValue ThemeDock::schema(const QList<FontFamily> &catalog)
{
    // The descriptions are what the model reads; they are kept word for word.
    const JSONValue::Object properties{
        {kShelf,
         enumSchema<DockShelf>(
             u"The dock shelf's material. glass = frosted translucent; wood = carved board with "
             u"grain; stone = chiseled ledge (also concrete); parchment = vellum strip with ruled "
             u"gold edges; paper = matte card; metal = brushed plate; neon = dark bar with a "
             u"glowing tube; pixel = blocky pixel-art ledge; bevel = raised 1990s-style panel."_s)},
        {kShelfColor, ThemeColor::schema(u"Main shelf color; translucent for glass."_s)},
        {kTrimColor, ThemeColor::schema(u"Shelf edge, highlight, or glowing tube color."_s)},
        {kIconFrame,
         enumSchema<DockIconFrame>(
             u"Frame around each app icon. none = bare icon; plate = soft rounded tile; circle = "
             u"round medallion; gilded = gold-edged tile; pixel = stepped pixel border; neon = "
             u"glowing outline; carved = recessed well; freestanding = painted objects stand "
             u"directly on the shelf, larger, with no tile (real icons keep a plate)."_s)},
        {kFrameColor, ThemeColor::schema(u"Icon frame color."_s)},
        {kIndicator, enumSchema<DockIndicator>(u"Running-app indicator under the icon."_s)},
        {kIndicatorColor,
         ThemeColor::schema(u"Running indicator color; must stand out on the shelf."_s)},
        {kLabelFont, ThemeFont::schema(catalog)},
        {kAppIcons, DockAppIcons::toolSchema()},
    };
    // "appIcons" stays optional so the model leaves it out unless the wish asks for it.
    return JSONValue::objectSchema(
        properties,
        {kShelf, kShelfColor, kTrimColor, kIconFrame, kFrameColor, kIndicator, kIndicatorColor,
         kLabelFont},
        u"The themed dock at the bottom of the screen. It should look like it belongs in the "
        u"painting's world."_s);
}

size_t qHash(const ThemeDock &dock, size_t seed)
{
    seed = qHashMulti(seed, rawValue(dock.shelf), dock.shelfColor, dock.trimColor,
                      rawValue(dock.iconFrame), dock.frameColor, rawValue(dock.indicator),
                      dock.indicatorColor, dock.labelFont, dock.appIcons.has_value());
    return dock.appIcons ? qHash(*dock.appIcons, seed) : seed;
}

ThemeDock decodeThemeDock(const JSONValue &input)
{
    return decodeToolInput<ThemeDock>(input);
}

} // namespace brivel
