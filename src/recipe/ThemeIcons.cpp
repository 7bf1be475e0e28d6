// SPDX-License-Identifier: MIT
#include "recipe/ThemeIcons.h"

#include <QHashFunctions>
#include <QJsonArray>

namespace brivel {

namespace {

const QString kSizeScale = QStringLiteral("sizeScale");
const QString kBackplate = QStringLiteral("backplate");
const QString kPlateColor = QStringLiteral("plateColor");
const QString kTintMode = QStringLiteral("tintMode");
const QString kTintColors = QStringLiteral("tintColors");
const QString kShadow = QStringLiteral("shadow");
const QString kLabelPlacement = QStringLiteral("labelPlacement");

// The size range the model is told; decoding does not enforce it.
constexpr double kSmallestSizeScale = 0.6;
constexpr double kLargestSizeScale = 1.6;

// -0.0 == 0.0, so both must hash alike.
double hashable(double value)
{
    return value == 0.0 ? 0.0 : value;
}

} // namespace

QJsonObject ThemeIcons::toJson() const
{
    return QJsonObject{{kSizeScale, sizeScale},
                       {kBackplate, rawValue(backplate)},
                       {kPlateColor, plateColor.toJson()},
                       {kTintMode, rawValue(tintMode)},
                       {kTintColors, ThemeColor::listToJson(tintColors)},
                       {kShadow, shadow},
                       {kLabelPlacement, rawValue(labelPlacement)}};
}

ThemeIcons ThemeIcons::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    ThemeIcons icons;
    icons.sizeScale = RecipeJson::numberAt(object, kSizeScale, path);
    icons.backplate = RecipeJson::enumAt<IconBackplate>(object, kBackplate, path);
    icons.plateColor = ThemeColor::fromJson(RecipeJson::required(object, kPlateColor, path),
                                            RecipeJson::joined(path, kPlateColor));
    icons.tintMode = RecipeJson::enumAt<IconTintMode>(object, kTintMode, path);
    // A list shorter than the mode needs still decodes: the sanitiser and the style mapping
    // decide what a missing tint colour means.
    icons.tintColors = ThemeColor::listFromJson(object, kTintColors, path);
    icons.shadow = RecipeJson::numberAt(object, kShadow, path);
    icons.labelPlacement = RecipeJson::enumAt<LabelPlacement>(object, kLabelPlacement, path);
    return icons;
}

JSONValue ThemeIcons::schema()
{
    const QString number = QStringLiteral("number");
    const QString string = QStringLiteral("string");
    // The colour fields are plain string nodes with short descriptions, deliberately without
    // ThemeColor::schema's hex-format lead.
    const JSONValue::Object properties{
        {kSizeScale,
         schemaLeaf(number, QStringLiteral("Icon size multiplier, ")
                                + schemaNumberText(kSmallestSizeScale) + QStringLiteral(" to ")
                                + schemaNumberText(kLargestSizeScale)
                                + QStringLiteral(". 1 = 64pt."))},
        {kBackplate, enumSchema<IconBackplate>(QStringLiteral("Shape drawn behind each icon."))},
        {kPlateColor, schemaLeaf(string, QStringLiteral("Hex color of the backplate."))},
        {kTintMode,
         enumSchema<IconTintMode>(QStringLiteral("original keeps app colors; monochrome uses "
                                                 "tintColors[0]; duotone blends tintColors[0] "
                                                 "and [1]."))},
        {kTintColors, JSONValue::arraySchema(schemaLeaf(string, QStringLiteral("Hex color.")),
                                             QStringLiteral("0 to 2 tint colors."))},
        {kShadow, schemaLeaf(number, QStringLiteral("Icon shadow strength, 0 to 1."))},
        {kLabelPlacement, enumSchema<LabelPlacement>(QStringLiteral("Where icon names appear."))},
    };
    return JSONValue::objectSchema(properties, {kSizeScale, kBackplate, kPlateColor, kTintMode,
                                                kTintColors, kShadow, kLabelPlacement});
}

size_t qHash(const ThemeIcons &icons, size_t seed)
{
    seed = qHashMulti(seed, hashable(icons.sizeScale), rawValue(icons.backplate), icons.plateColor,
                      rawValue(icons.tintMode), icons.tintColors.size());
    seed = qHashRange(icons.tintColors.cbegin(), icons.tintColors.cend(), seed);
    return qHashMulti(seed, hashable(icons.shadow), rawValue(icons.labelPlacement));
}

} // namespace brivel
