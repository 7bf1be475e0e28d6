// SPDX-License-Identifier: MIT
#pragma once

#include "look/SceneFolderWorld.h"

#include <QImage>
#include <QString>

#include <optional>

namespace brivel {

/// What the painter of the folders' pictures reads of the worlds the engine knows: a world's
/// description for its pictures, and the wallpaper it shows, which the pictures are checked
/// against. The world engine implements it. Main thread.
class SceneFolderWorldReading
{
public:
    virtual ~SceneFolderWorldReading() = default;

    /// The world `recipeID` as its pictures are painted; none for a world no longer known.
    virtual std::optional<SceneFolderWorld> sceneFolderWorld(const QString &recipeID) const = 0;
    /// The wallpaper world `recipeID` shows now; none while it is not on screen.
    virtual std::optional<QImage> shownWallpaper(const QString &recipeID) const = 0;
};

} // namespace brivel
