// SPDX-License-Identifier: MIT
#include "recipe/World.h"

#include "foundation/CanonicalJson.h"
#include "foundation/InternetDate.h"
#include "style/RecipeCoding.h"

#include <cmath>

namespace brivel {

namespace {

const QLatin1String worldVersionKey("version");
const QLatin1String worldIdKey("id");
const QLatin1String worldRecipeIDKey("recipeID");
const QLatin1String worldNameKey("name");
const QLatin1String worldWishKey("wish");
const QLatin1String worldCreatedAtKey("createdAt");
const QLatin1String worldLastUsedAtKey("lastUsedAt");
const QLatin1String worldIsFavoriteKey("isFavorite");
const QLatin1String worldRecipeKey("recipe");
const QLatin1String worldArtIDKey("artID");
const QLatin1String worldFlagsKey("flags");
const QLatin1String worldStarterSlugKey("starterSlug");
const QLatin1String worldBrandKey("containsBrandAssets");
const QLatin1String worldLikenessKey("containsPersonalLikeness");

std::optional<QString> optionalWorldText(const QJsonObject &object, const QString &key)
{
    const std::optional<QJsonValue> value = RecipeJson::optional(object, key);
    if (!value)
        return std::nullopt;
    return RecipeJson::string(*value, key);
}

QDateTime worldDateAt(const QJsonObject &object, const QString &key)
{
    const QString text = RecipeJson::stringAt(object, key, {});
    const std::optional<QDateTime> date = parseInternetDate(text);
    if (!date)
        RecipeJson::fail(key, QStringLiteral("\u201C%1\u201D is not a date like "
                                             "2026-01-02T03:04:05Z")
                                  .arg(text));
    return *date;
}

} // namespace

QString World::computeRecipeID(const ThemeRecipe &recipe)
{
    ThemeRecipe identity = recipe;
    identity.dock.reset();
    // The canonical writer puts null for a non-finite number, so every recipe has an encoding
    // and the identifier stays the same on every launch.
    return canonicalSha256(identity.toJson());
}

QJsonObject World::toJson() const
{
    QJsonObject json{
        {worldVersionKey, version},
        {worldIdKey, id},
        {worldRecipeIDKey, recipeID},
        {worldNameKey, name},
        {worldCreatedAtKey, formatInternetDate(createdAt)},
        {worldLastUsedAtKey, formatInternetDate(lastUsedAt)},
        {worldIsFavoriteKey, isFavorite},
        {worldRecipeKey, recipe.toJson()},
        {worldFlagsKey, QJsonObject{{worldBrandKey, flags.containsBrandAssets},
                                    {worldLikenessKey, flags.containsPersonalLikeness}}},
    };
    if (wish)
        json.insert(worldWishKey, *wish);
    if (artID)
        json.insert(worldArtIDKey, *artID);
    if (starterSlug)
        json.insert(worldStarterSlugKey, *starterSlug);
    return json;
}

World World::fromJson(const QJsonValue &json)
{
    const QJsonObject object = RecipeJson::object(json, {});
    World world;
    const double version = RecipeJson::numberAt(object, worldVersionKey, {});
    if (std::trunc(version) != version || std::abs(version) > 9.0e15)
        RecipeJson::fail(worldVersionKey, QStringLiteral("is not an integer"));
    world.version = qint64(version);
    world.id = RecipeJson::stringAt(object, worldIdKey, {});
    world.recipeID = RecipeJson::stringAt(object, worldRecipeIDKey, {});
    world.name = RecipeJson::stringAt(object, worldNameKey, {});
    world.wish = optionalWorldText(object, worldWishKey);
    world.createdAt = worldDateAt(object, worldCreatedAtKey);
    world.lastUsedAt = worldDateAt(object, worldLastUsedAtKey);
    world.isFavorite = RecipeJson::boolAt(object, worldIsFavoriteKey, {});
    world.recipe = ThemeRecipe::fromJson(RecipeJson::required(object, worldRecipeKey, {}),
                                         worldRecipeKey);
    world.artID = optionalWorldText(object, worldArtIDKey);
    const QJsonObject flags = RecipeJson::object(RecipeJson::required(object, worldFlagsKey, {}),
                                                 worldFlagsKey);
    world.flags.containsBrandAssets = RecipeJson::boolAt(flags, worldBrandKey, worldFlagsKey);
    world.flags.containsPersonalLikeness = RecipeJson::boolAt(flags, worldLikenessKey,
                                                              worldFlagsKey);
    world.starterSlug = optionalWorldText(object, worldStarterSlugKey);
    return world;
}

} // namespace brivel
