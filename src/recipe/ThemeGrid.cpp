// SPDX-License-Identifier: MIT
#include "recipe/ThemeGrid.h"

#include <QHashFunctions>

namespace brivel {

namespace {
const QString kDensity = QStringLiteral("density");
const QString kAlignment = QStringLiteral("alignment");
} // namespace

QJsonObject ThemeGrid::toJson() const
{
    return QJsonObject{{kDensity, rawValue(density)}, {kAlignment, rawValue(alignment)}};
}

ThemeGrid ThemeGrid::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    ThemeGrid grid;
    grid.density = RecipeJson::enumAt<GridDensity>(object, kDensity, path);
    grid.alignment = RecipeJson::enumAt<GridAlignment>(object, kAlignment, path);
    return grid;
}

JSONValue ThemeGrid::schema()
{
    const JSONValue::Object properties{
        {kDensity, enumSchema<GridDensity>(QStringLiteral("Spacing between icons."))},
        {kAlignment,
         enumSchema<GridAlignment>(QStringLiteral("Screen edge the icons line up against. The "
                                                  "clock widget takes the opposite top corner."))},
    };
    return JSONValue::objectSchema(properties, {kDensity, kAlignment});
}

size_t qHash(const ThemeGrid &grid, size_t seed)
{
    return qHashMulti(seed, rawValue(grid.density), rawValue(grid.alignment));
}

} // namespace brivel
