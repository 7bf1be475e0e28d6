// SPDX-License-Identifier: MIT
#include "recipe/ThemeWallpaper.h"

#include <QHashFunctions>
#include <QJsonArray>

namespace brivel {

using namespace Qt::StringLiterals;

QJsonObject ThemeWallpaper::toJson() const
{
    return QJsonObject{{u"kind"_s, rawValue(kind)},
                       {u"colors"_s, ThemeColor::listToJson(colors)},
                       {u"angle"_s, angle},
                       {u"pattern"_s, rawValue(pattern)},
                       {u"patternColor"_s, patternColor.toJson()},
                       {u"patternScale"_s, patternScale},
                       {u"vignette"_s, vignette},
                       {u"grain"_s, grain},
                       {u"tintColor"_s, tintColor.toJson()},
                       {u"tintOpacity"_s, tintOpacity}};
}

ThemeWallpaper ThemeWallpaper::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject o = RecipeJson::object(json, path);
    ThemeWallpaper wallpaper;
    wallpaper.kind = RecipeJson::enumAt<WallpaperKind>(o, u"kind"_s, path);

    wallpaper.colors = ThemeColor::listFromJson(o, u"colors"_s, path);

    wallpaper.angle = RecipeJson::numberAt(o, u"angle"_s, path);
    wallpaper.pattern = RecipeJson::enumAt<WallpaperPattern>(o, u"pattern"_s, path);
    wallpaper.patternColor = ThemeColor::fromJson(RecipeJson::required(o, u"patternColor"_s, path),
                                                  RecipeJson::joined(path, u"patternColor"_s));
    wallpaper.patternScale = RecipeJson::numberAt(o, u"patternScale"_s, path);
    wallpaper.vignette = RecipeJson::numberAt(o, u"vignette"_s, path);
    wallpaper.grain = RecipeJson::numberAt(o, u"grain"_s, path);
    wallpaper.tintColor = ThemeColor::fromJson(RecipeJson::required(o, u"tintColor"_s, path),
                                               RecipeJson::joined(path, u"tintColor"_s));
    wallpaper.tintOpacity = RecipeJson::numberAt(o, u"tintOpacity"_s, path);
    return wallpaper;
}

JSONValue ThemeWallpaper::schema()
{
    const QString string = u"string"_s;
    const QString number = u"number"_s;
    // The colour fields are plain string nodes: their descriptions already name the hex form.
    const JSONValue::Object properties{
        {u"kind"_s,
         enumSchema<WallpaperKind>(
             u"keepCurrent = the user's own wallpaper (optionally tinted); solid = colors[0]; "
             u"linearGradient/radialGradient = colors in order; meshGradient = soft blend of up "
             u"to 4 corner colors; pattern = colors[0] background with the pattern drawn in "
             u"patternColor."_s)},
        {u"colors"_s,
         JSONValue::arraySchema(schemaLeaf(string, u"Hex color."_s), u"1 to 4 colors."_s)},
        {u"angle"_s,
         schemaLeaf(
             number,
             u"Linear gradient direction in degrees: 0 = top to bottom, 90 = left to right."_s)},
        {u"pattern"_s,
         enumSchema<WallpaperPattern>(
             u"Pattern drawn over any non-keepCurrent wallpaper. none for no pattern."_s)},
        {u"patternColor"_s,
         schemaLeaf(string, u"Hex color of the pattern; use opacity to keep it subtle."_s)},
        {u"patternScale"_s,
         schemaLeaf(number, u"Pattern size multiplier, "_s + schemaNumberText(0.5) + u" to "_s
                                + schemaNumberText(3) + u"."_s)},
        {u"vignette"_s, schemaLeaf(number, u"Edge darkening, 0 to 1."_s)},
        {u"grain"_s, schemaLeaf(number, u"Film grain, "_s + schemaNumberText(0) + u" to "_s
                                            + schemaNumberText(0.6) + u"."_s)},
        {u"tintColor"_s,
         schemaLeaf(string,
                    u"Hex color laid over the whole wallpaper (useful with keepCurrent)."_s)},
        {u"tintOpacity"_s, schemaLeaf(number, u"Tint opacity, "_s + schemaNumberText(0) + u" to "_s
                                                  + schemaNumberText(0.8) + u". 0 = no tint."_s)},
    };
    return JSONValue::objectSchema(properties, properties.keys());
}

size_t qHash(const ThemeWallpaper &wallpaper, size_t seed)
{
    seed = qHashMulti(seed, rawValue(wallpaper.kind), wallpaper.colors.size());
    for (const ThemeColor &color : wallpaper.colors)
        seed = qHash(color, seed);
    return qHashMulti(seed, wallpaper.angle, rawValue(wallpaper.pattern), wallpaper.patternColor,
                      wallpaper.patternScale, wallpaper.vignette, wallpaper.grain,
                      wallpaper.tintColor, wallpaper.tintOpacity);
}

} // namespace brivel
