// SPDX-License-Identifier: MIT
#include "living/LivingLightStore.h"

#include "foundation/AppFolders.h"
#include "foundation/JsonFileStore.h"
#include "foundation/Logging.h"
#include "foundation/SafePath.h"

#include <QJsonArray>

namespace brivel {

namespace {

constexpr int kLivingLightFileVersion = 1;

std::optional<JsonFileStore> glowFileOf(const QString &root, const QString &recipeID)
{
    // Ids reach this store from recipes and starter worlds; only a real recipe id may name a
    // file, so no id can point outside the folder.
    if (!SafePath::isRecipeId(recipeID))
        return std::nullopt;
    JsonFileStore::Options options;
    options.currentVersion = kLivingLightFileVersion;
    options.category = &lcLivingWorlds;
    return JsonFileStore(root + QLatin1Char('/') + recipeID + QStringLiteral(".json"), options);
}

std::optional<QList<LivingLightGlow>> decodedGlows(const QJsonObject &json)
{
    const QJsonValue list = json.value(QStringLiteral("glows"));
    if (!list.isArray())
        return std::nullopt;
    QList<LivingLightGlow> glows;
    for (const QJsonValue &item : list.toArray()) {
        std::optional<LivingLightGlow> glow = item.isObject()
                                                  ? LivingLightGlow::fromJson(item.toObject())
                                                  : std::nullopt;
        if (!glow)
            return std::nullopt;
        glows.append(*glow);
    }
    return glows;
}

} // namespace

LivingLightStore::LivingLightStore()
    : LivingLightStore(appSupportFolder() + QStringLiteral("/living-light"))
{
}

LivingLightStore::LivingLightStore(QString root)
    : m_root(std::move(root))
{
}

QList<LivingLightGlow> LivingLightStore::load(const QString &recipeID) const
{
    const std::optional<JsonFileStore> file = glowFileOf(m_root, recipeID);
    if (!file)
        return {};
    return file->load(&decodedGlows, QList<LivingLightGlow>()).value;
}

bool LivingLightStore::save(const QString &recipeID, const QList<LivingLightGlow> &glows) const
{
    std::optional<JsonFileStore> file = glowFileOf(m_root, recipeID);
    if (!file) {
        qCWarning(lcLivingWorlds) << "living light: refused to save glows for a malformed world id";
        return false;
    }
    QJsonArray list;
    for (const LivingLightGlow &glow : glows)
        list.append(glow.toJson());
    return file->save(QJsonObject{{QStringLiteral("glows"), list},
                                  {QStringLiteral("version"), kLivingLightFileVersion}});
}

} // namespace brivel
