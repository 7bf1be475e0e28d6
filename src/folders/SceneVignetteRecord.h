// SPDX-License-Identifier: MIT
#pragma once

#include "folders/FolderFrameMaterial.h"

#include <QStringList>

#include <optional>

namespace brivel {

/// What a world's stored "record.json" of folder pictures says: one subject per painted picture,
/// in picture order, and the world's own frame material when one was painted.
struct SceneVignetteRecord
{
    QStringList subjects;
    std::optional<FolderFrameMaterial> frame;

    friend bool operator==(const SceneVignetteRecord &, const SceneVignetteRecord &) = default;
};

} // namespace brivel
