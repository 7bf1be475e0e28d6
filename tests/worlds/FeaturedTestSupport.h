// SPDX-License-Identifier: MIT
#pragma once

// Starter worlds and their downloaded records, shared by the featured-worlds tests.

#include "account/StarterWorld.h"
#include "foundation/CanonicalJson.h"
#include "recipe/World.h"

#include "worlds/WorldTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace brivel::test {

/// The art identifier of the test starter `slug`: 64 lowercase hex.
inline QString starterArtID(const QString &slug)
{
    return sha256Hex(slug.toUtf8());
}

/// A "world.json" as the server sends it for `slug`: a saved world with its own id, dates and a
/// server-made "recipeID", the art identifier above.
inline QJsonObject serverWorldJson(const QString &slug,
                                   const std::optional<QString> &wish = std::nullopt)
{
    World world = savedWorld(QStringLiteral("Server ") + slug, wish);
    world.recipe.name = QStringLiteral("Starter ") + slug;
    world.recipeID = QStringLiteral("server-recipe-") + slug;
    world.artID = starterArtID(slug);
    world.isFavorite = true;
    return world.toJson();
}

inline QByteArray compactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

/// A starter named `name` with `art` as its file map.
inline StarterWorld starterWorld(const QString &slug, const QString &name,
                                 QMap<QString, QString> art = {},
                                 std::optional<QString> wish = std::nullopt)
{
    StarterWorld starter;
    starter.id = QStringLiteral("starter-") + slug;
    starter.slug = slug;
    starter.name = name;
    starter.wish = std::move(wish);
    starter.art = std::move(art);
    return starter;
}

} // namespace brivel::test
