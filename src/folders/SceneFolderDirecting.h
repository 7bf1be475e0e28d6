// SPDX-License-Identifier: MIT
#pragma once

#include "folders/SceneFolderDirection.h"
#include "look/SceneFolderWorld.h"

#include <QCoroTask>

namespace brivel {

/// Plans the subjects and frame material of a world's folder paintings. The coordinator holds
/// one; tests inject fakes.
class SceneFolderDirecting
{
public:
    virtual ~SceneFolderDirecting() = default;
    /// `folderNames` are the desktop folders to match (empty when not wanted). Throws the Messages
    /// client's AnthropicError unchanged or a SceneFolderDirectionError.
    virtual QCoro::Task<SceneFolderDirection> direct(SceneFolderWorld world,
                                                     QStringList folderNames) = 0;
};

} // namespace brivel
