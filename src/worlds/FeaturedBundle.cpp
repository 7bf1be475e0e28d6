// SPDX-License-Identifier: MIT
#include "worlds/FeaturedBundle.h"

#include "art/pipeline/ArtCache.h"
#include "foundation/Error.h"
#include "foundation/InternetDate.h"
#include "foundation/SafePath.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace brivel::FeaturedBundle {

namespace {

bool isBundlePiece(const QString &piece)
{
    // Dot-files are refused too: a bundle never ships hidden files, and "." / ".." would leave
    // the folder the key names.
    return !piece.isEmpty() && !piece.startsWith(QLatin1Char('.'))
           && SafePath::isSafeComponent(piece);
}

std::optional<QString> folderOfBundleKey(const QString &key, const Place &place)
{
    const QString &root = place.root;
    if (key == QLatin1String("art"))
        return root + QStringLiteral("/art/") + place.artID;
    if (key == QLatin1String("icons"))
        return root + QStringLiteral("/art/") + place.artID + QStringLiteral("/icons");
    if (key == QLatin1String("symbols"))
        return root + QStringLiteral("/app-symbols/") + place.recipeID;
    if (key == QLatin1String("apps"))
        return root + QStringLiteral("/app-symbols/") + place.recipeID + QStringLiteral("/apps");
    if (key == QLatin1String("categories"))
        return root + QStringLiteral("/app-symbols/") + place.recipeID
               + QStringLiteral("/categories");
    if (key == QLatin1String("lights"))
        return root + QStringLiteral("/app-symbols/") + place.recipeID + QStringLiteral("/lights");
    if (key == QLatin1String("folders"))
        return root + QStringLiteral("/scene-folders/") + place.recipeID;
    if (key == QLatin1String("frames"))
        return root + QStringLiteral("/widget-frames/") + place.recipeID;
    if (key == QLatin1String("living"))
        return root + QStringLiteral("/worlds/") + place.worldID + QStringLiteral("/living");
    return std::nullopt;
}

std::optional<QString> topLevelBundleFile(const QString &name, const Place &place)
{
    const QString &root = place.root;
    if (name == QLatin1String("thumbnail.png"))
        return root + QStringLiteral("/worlds/") + place.worldID + QStringLiteral("/thumbnail.png");
    if (name == QLatin1String("badge.png"))
        return root + QStringLiteral("/badges/") + place.recipeID + QStringLiteral(".png");
    if (name == QLatin1String("glow.json"))
        return root + QStringLiteral("/living-light/") + place.recipeID + QStringLiteral(".json");
    return std::nullopt;
}

} // namespace

bool isSafeSlug(const QString &slug)
{
    if (slug.isEmpty())
        return false;
    for (const QChar c : slug) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-'))
            return false;
    }
    return true;
}

QString worldID(const QString &slug)
{
    return QStringLiteral("featured-") + slug;
}

std::optional<QString> destination(const QString &name, const Place &place)
{
    // The place's own parts name folders too; a place that could not name them has no files.
    if (place.root.isEmpty() || !SafePath::isSafeComponent(place.recipeID)
        || !SafePath::isSafeComponent(place.artID) || !SafePath::isSafeComponent(place.worldID))
        return std::nullopt;
    const QStringList pieces = name.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    if (pieces.isEmpty() || pieces.size() > 2 || !isBundlePiece(pieces.first()))
        return std::nullopt;
    if (pieces.size() == 1)
        return topLevelBundleFile(name, place);
    if (!isBundlePiece(pieces.last()))
        return std::nullopt;
    const std::optional<QString> folder = folderOfBundleKey(pieces.first(), place);
    if (!folder)
        return std::nullopt;
    return *folder + QLatin1Char('/') + pieces.last();
}

std::optional<World> record(const QByteArray &worldJson, const StarterWorld &starter,
                            const QString &worldID, const QDateTime &installedAt)
{
    const QJsonDocument document = QJsonDocument::fromJson(worldJson);
    if (!document.isObject())
        return std::nullopt;
    QJsonObject object = document.object();
    object.insert(QStringLiteral("id"), worldID);
    object.insert(QStringLiteral("name"), starter.name);
    if (starter.wish)
        object.insert(QStringLiteral("wish"), *starter.wish);
    object.insert(QStringLiteral("starterSlug"), starter.slug);
    object.insert(QStringLiteral("isFavorite"), false);
    const QString stamp = formatInternetDate(installedAt);
    object.insert(QStringLiteral("createdAt"), stamp);
    object.insert(QStringLiteral("lastUsedAt"), stamp);
    World world;
    try {
        world = World::fromJson(object);
    } catch (const Error &) {
        return std::nullopt; // the reason is of no use to the installer
    }
    // The server's identifier may be computed otherwise than ours, and every store the engine
    // reads is keyed by ours: with the server's the world would miss its Dock objects, folder
    // paintings and badge, and the engine would save a second copy of it.
    world.recipeID = World::computeRecipeID(world.recipe);
    // The art identifier names a folder that removing the world deletes.
    if (world.artID && !ArtCache::isArtId(*world.artID))
        return std::nullopt;
    return world;
}

std::optional<QByteArray> livingManifest(const QByteArray &manifest, const QString &worldID,
                                         bool isEnabled)
{
    const QJsonDocument document = QJsonDocument::fromJson(manifest);
    if (!document.isObject())
        return std::nullopt;
    QJsonObject object = document.object();
    object.insert(QStringLiteral("worldID"), worldID);
    object.insert(QStringLiteral("isEnabled"), isEnabled);
    // QJsonObject keeps its keys sorted, so the compact form is the sorted one.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace brivel::FeaturedBundle
