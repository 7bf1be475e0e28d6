// SPDX-License-Identifier: MIT
#include "living/LivingManifest.h"

#include "foundation/InternetDate.h"

#include <QJsonArray>

#include <cmath>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;

const QStringList &knownManifestKeys()
{
    static const QStringList keys{
        u"worldID"_s,   u"artID"_s, u"isEnabled"_s,      u"version"_s, u"recipeID"_s,
        u"createdAt"_s, u"focus"_s, u"featuresPerson"_s, u"motion"_s,  u"costUSD"_s};
    return keys;
}

// A pair [a, b] of finite numbers.
std::optional<std::pair<double, double>> manifestNumberPair(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != 2 || !array.at(0).isDouble() || !array.at(1).isDouble())
        return std::nullopt;
    const double a = array.at(0).toDouble();
    const double b = array.at(1).toDouble();
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::nullopt;
    return std::pair{a, b};
}

} // namespace

std::optional<LivingManifest> LivingManifest::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    LivingManifest manifest;

    const QJsonValue artID = object.value(u"artID"_s);
    if (!artID.isString())
        return std::nullopt;
    manifest.artID = artID.toString();

    if (const QJsonValue v = object.value(u"version"_s); !v.isUndefined()) {
        if (!v.isDouble() || v.toDouble() != formatVersion)
            return std::nullopt;
        manifest.version = formatVersion;
    }
    const auto text = [&object](const QString &key, std::optional<QString> &field) {
        const QJsonValue v = object.value(key);
        if (v.isUndefined() || v.isNull())
            return true;
        if (!v.isString())
            return false;
        field = v.toString();
        return true;
    };
    std::optional<QString> worldID;
    if (!text(u"worldID"_s, worldID) || !text(u"recipeID"_s, manifest.recipeID)
        || !text(u"motion"_s, manifest.motion))
        return std::nullopt;
    manifest.worldID = worldID.value_or(QString());

    const auto flag = [&object](const QString &key, std::optional<bool> &field) {
        const QJsonValue v = object.value(key);
        if (v.isUndefined() || v.isNull())
            return true;
        if (!v.isBool())
            return false;
        field = v.toBool();
        return true;
    };
    std::optional<bool> isEnabled;
    if (!flag(u"isEnabled"_s, isEnabled) || !flag(u"featuresPerson"_s, manifest.featuresPerson))
        return std::nullopt;
    manifest.isEnabled = isEnabled.value_or(true);

    if (const QJsonValue v = object.value(u"costUSD"_s); !v.isUndefined() && !v.isNull()) {
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            return std::nullopt;
        manifest.costUSD = v.toDouble();
    }
    if (const QJsonValue v = object.value(u"createdAt"_s); !v.isUndefined() && !v.isNull()) {
        manifest.createdAt = v.isString() ? parseInternetDate(v.toString()) : std::nullopt;
        if (!manifest.createdAt)
            return std::nullopt;
    }
    if (const QJsonValue v = object.value(u"focus"_s); !v.isUndefined() && !v.isNull()) {
        const QJsonArray parts = v.toArray();
        if (!v.isArray() || parts.size() != 2)
            return std::nullopt;
        const auto origin = manifestNumberPair(parts.at(0));
        const auto size = manifestNumberPair(parts.at(1));
        if (!origin || !size)
            return std::nullopt;
        manifest.focus = QRectF(origin->first, origin->second, size->first, size->second);
    }

    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!knownManifestKeys().contains(it.key()))
            manifest.otherKeys.insert(it.key(), it.value());
    }
    return manifest;
}

QJsonObject LivingManifest::toJson() const
{
    QJsonObject object = otherKeys;
    if (!worldID.isEmpty())
        object.insert(u"worldID"_s, worldID);
    object.insert(u"artID"_s, artID);
    object.insert(u"isEnabled"_s, isEnabled);
    if (version)
        object.insert(u"version"_s, *version);
    if (recipeID)
        object.insert(u"recipeID"_s, *recipeID);
    if (createdAt)
        object.insert(u"createdAt"_s, formatInternetDate(*createdAt));
    if (focus) {
        object.insert(u"focus"_s, QJsonArray{QJsonArray{focus->x(), focus->y()},
                                             QJsonArray{focus->width(), focus->height()}});
    }
    if (featuresPerson)
        object.insert(u"featuresPerson"_s, *featuresPerson);
    if (motion)
        object.insert(u"motion"_s, *motion);
    if (costUSD)
        object.insert(u"costUSD"_s, *costUSD);
    return object;
}

} // namespace brivel
