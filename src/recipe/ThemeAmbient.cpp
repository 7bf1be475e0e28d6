// SPDX-License-Identifier: MIT
#include "recipe/ThemeAmbient.h"

#include <QHashFunctions>
#include <QJsonArray>

namespace brivel {

namespace {

const QString kEffect = QStringLiteral("effect");
const QString kIntensity = QStringLiteral("intensity");
const QString kColors = QStringLiteral("colors");

} // namespace

QJsonObject ThemeAmbient::toJson() const
{
    return QJsonObject{{kEffect, rawValue(effect)},
                       {kIntensity, rawValue(intensity)},
                       {kColors, ThemeColor::listToJson(colors)}};
}

ThemeAmbient ThemeAmbient::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    ThemeAmbient ambient;
    ambient.effect = RecipeJson::enumAt<AmbientEffect>(object, kEffect, path);
    ambient.intensity = RecipeJson::enumAt<AmbientIntensity>(object, kIntensity, path);
    // Any length is kept: the limit of three is only asked of the model and enforced by the
    // sanitiser, so a recipe with four colours still loads.
    ambient.colors = ThemeColor::listFromJson(object, kColors, path);
    return ambient;
}

JSONValue ThemeAmbient::schema()
{
    const JSONValue colorItem = JSONValue::Object{
        {QStringLiteral("type"), QStringLiteral("string")},
        {QStringLiteral("description"), QStringLiteral("Hex color.")}};
    const JSONValue::Object properties{
        {kEffect,
         enumSchema<AmbientEffect>(QStringLiteral("Gentle animated particles over the wallpaper. "
                                                  "Use none unless the mood clearly calls for "
                                                  "one."))},
        {kIntensity, enumSchema<AmbientIntensity>(QStringLiteral("How many particles."))},
        {kColors, JSONValue::arraySchema(colorItem, QStringLiteral("0 to 3 particle colors."))},
    };
    return JSONValue::objectSchema(properties, {kEffect, kIntensity, kColors});
}

QString displayName(AmbientEffect effect)
{
    QString name = rawValue(effect);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

size_t qHash(const ThemeAmbient &ambient, size_t seed)
{
    seed = qHashMulti(seed, rawValue(ambient.effect), rawValue(ambient.intensity),
                      ambient.colors.size());
    return qHashRange(ambient.colors.cbegin(), ambient.colors.cend(), seed);
}

} // namespace brivel
