// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLight.h"

namespace brivel {

QJsonObject DockLight::toJson() const
{
    return QJsonObject{{QStringLiteral("kind"), rawValue(kind)}, {QStringLiteral("color"), color.toJson()}};
}

DockLight DockLight::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    DockLight light;
    light.kind = RecipeJson::enumAt<DockLightKind>(object, QStringLiteral("kind"), path);
    const QString colorKey = QStringLiteral("color");
    light.color = ThemeColor::fromJson(RecipeJson::required(object, colorKey, path),
                                       RecipeJson::joined(path, colorKey));
    return light;
}

} // namespace brivel
