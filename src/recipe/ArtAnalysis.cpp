// SPDX-License-Identifier: MIT
#include "recipe/ArtAnalysis.h"

#include "style/RecipeCoding.h"

#include <QJsonArray>

#include <array>

namespace brivel {

namespace {

struct BackdropField
{
    const char *key;
    ThemeColor ArtAnalysis::*member;
};

// Decoding reports the first missing key in this order.
constexpr std::array kBackdrops{
    BackdropField{"labelBackdrop", &ArtAnalysis::labelBackdrop},
    BackdropField{"clockBackdrop", &ArtAnalysis::clockBackdrop},
    BackdropField{"pillBackdrop", &ArtAnalysis::pillBackdrop},
};

const QString kSwatches = QStringLiteral("swatches");
const QString kColor = QStringLiteral("color");
const QString kSwatchWeight = QStringLiteral("weight");

} // namespace

QJsonObject ArtAnalysis::Swatch::toJson() const
{
    return QJsonObject{{kColor, color.toJson()}, {kSwatchWeight, weight}};
}

ArtAnalysis::Swatch ArtAnalysis::Swatch::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    Swatch swatch;
    swatch.color = ThemeColor::fromJson(RecipeJson::required(object, kColor, path),
                                        RecipeJson::joined(path, kColor));
    swatch.weight = RecipeJson::numberAt(object, kSwatchWeight, path);
    return swatch;
}

QJsonObject ArtAnalysis::toJson() const
{
    QJsonArray list;
    for (const Swatch &swatch : swatches)
        list.append(swatch.toJson());
    QJsonObject json{{kSwatches, list}};
    for (const BackdropField &field : kBackdrops)
        json.insert(QLatin1String(field.key), (this->*field.member).toJson());
    return json;
}

ArtAnalysis ArtAnalysis::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    ArtAnalysis analysis;

    const QString listPath = RecipeJson::joined(path, kSwatches);
    const QJsonValue list = RecipeJson::required(object, kSwatches, path);
    if (!list.isArray())
        RecipeJson::fail(listPath, QStringLiteral("expected an array of swatches"));
    const QJsonArray array = list.toArray();
    analysis.swatches.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        analysis.swatches.append(
            Swatch::fromJson(array.at(i), listPath + QStringLiteral("[%1]").arg(i)));

    for (const BackdropField &field : kBackdrops) {
        const QString key = QLatin1String(field.key);
        analysis.*field.member = ThemeColor::fromJson(RecipeJson::required(object, key, path),
                                                      RecipeJson::joined(path, key));
    }
    return analysis;
}

} // namespace brivel
