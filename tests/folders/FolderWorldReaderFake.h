// SPDX-License-Identifier: MIT
#pragma once

#include "look/SceneFolderWorldReading.h"

#include <functional>

namespace brivel {

/// The engine's answers to the folder painter, as a test sets them: no world and no wallpaper
/// until set.
class FolderWorldReaderFake final : public SceneFolderWorldReading
{
public:
    std::optional<SceneFolderWorld> sceneFolderWorld(const QString &recipeID) const override
    {
        return world ? world(recipeID) : std::nullopt;
    }
    std::optional<QImage> shownWallpaper(const QString &recipeID) const override
    {
        return wallpaper ? wallpaper(recipeID) : std::nullopt;
    }

    std::function<std::optional<SceneFolderWorld>(const QString &)> world;
    std::function<std::optional<QImage>(const QString &)> wallpaper;
};

} // namespace brivel
