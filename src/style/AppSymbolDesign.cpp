// SPDX-License-Identifier: MIT
#include "style/AppSymbolDesign.h"

#include "style/RecipeCoding.h"

namespace brivel {

QJsonObject AppSymbolDesign::toJson() const
{
    QJsonObject json{{QStringLiteral("object"), object},
                     {QStringLiteral("description"), description}};
    if (light)
        json.insert(QStringLiteral("light"), light->toJson());
    return json;
}

AppSymbolDesign AppSymbolDesign::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    AppSymbolDesign design;
    design.object = RecipeJson::stringAt(object, QStringLiteral("object"), path);
    design.description = RecipeJson::stringAt(object, QStringLiteral("description"), path);
    const QString lightKey = QStringLiteral("light");
    if (const std::optional<QJsonValue> value = RecipeJson::optional(object, lightKey))
        design.light = DockLight::fromJson(*value, RecipeJson::joined(path, lightKey));
    return design;
}

size_t qHash(const AppSymbolDesign &design, size_t seed)
{
    // An absent light hashes apart from every present one by the presence flag.
    if (!design.light)
        return qHashMulti(seed, design.object, design.description, false);
    return qHashMulti(seed, design.object, design.description, true, rawValue(design.light->kind),
                      design.light->color);
}

} // namespace brivel
