// SPDX-License-Identifier: MIT
#pragma once

#include "account/StarterWorld.h"
#include "recipe/World.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace brivel {

/// The rules of a starter world's bundle, touching no disk and no network: where each file of its
/// art map lands among the stores in the support folder, how its downloaded "world.json" becomes
/// the record saved in My Worlds, and how its living manifest is marked before it is written.
/// Pure functions; any thread.
namespace FeaturedBundle {

/// Where one starter world lands. Every path lies under `root`.
struct Place
{
    QString root;     // the support folder, which also holds My Worlds' "worlds"
    QString recipeID; // the record's own recipe identifier (computeRecipeID of its recipe)
    QString artID;
    QString worldID; // "featured-" + the starter's slug

    friend bool operator==(const Place &, const Place &) = default;
};

/// True for a slug that may name a folder: not empty, only a–z, 0–9 and "-".
bool isSafeSlug(const QString &slug);

/// "featured-" + `slug`.
QString worldID(const QString &slug);

/// The file's destination: a top-level "thumbnail.png", "badge.png" or "glow.json", or one of the
/// nine folder keys followed by one file name. None for "world.json" (the record, never written
/// as it came), any other name, three pieces, an empty piece or one that is ".." or begins with
/// ".", and a piece that could not name a file (SafePath::isSafeComponent).
std::optional<QString> destination(const QString &name, const Place &place);

/// The world record from the downloaded "world.json": its own keys, with "id" = `worldID`, the
/// starter's name and slug, the starter's wish (else the file's), not a favourite and both dates
/// `installedAt` to the second. "recipeID" is ours, computed from the recipe, so the engine's
/// lookups find the world. None when the bytes are not a JSON object, do not decode as a World,
/// or carry an "artID" the art cache would refuse (it names a folder).
std::optional<World> record(const QByteArray &worldJson, const StarterWorld &starter,
                            const QString &worldID, const QDateTime &installedAt);

/// The living manifest with "worldID" and "isEnabled" set, every other key as it came, written
/// compact with sorted keys. None when the bytes are not a JSON object.
std::optional<QByteArray> livingManifest(const QByteArray &manifest, const QString &worldID,
                                         bool isEnabled);

} // namespace FeaturedBundle

} // namespace brivel
