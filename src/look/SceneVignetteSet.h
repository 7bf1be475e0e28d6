// SPDX-License-Identifier: MIT
#pragma once

#include "look/FolderFrameMaterial.h"

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace brivel {

/// One world's scene-folder paintings with their frame swatch and the painted frame material.
/// Never changed once loaded; styles and views share it read-only
/// (`std::shared_ptr<const SceneVignetteSet>`).
struct SceneVignetteSet
{
    QString recipeID;
    QList<QImage> images;
    QImage swatch;                               // null when no swatch was painted
    std::optional<FolderFrameMaterial> material; // the world's own painted frame material
};

} // namespace brivel
