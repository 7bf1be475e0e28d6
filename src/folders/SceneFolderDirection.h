// SPDX-License-Identifier: MIT
#pragma once

#include "look/FolderFrameMaterial.h"

#include <QStringList>

#include <optional>

namespace brivel {

/// One subject as the model gives it: the main motif as a short noun phrase and the scene.
struct SceneFolderSubject
{
    QString motif;
    QString scene;

    friend bool operator==(const SceneFolderSubject &, const SceneFolderSubject &) = default;
};

/// What the director chose for a world: the scene texts in the model's order, what the call
/// cost, and the frame material (none when the answer held no usable one).
struct SceneFolderDirection
{
    QStringList subjects;
    double costUSD = 0;
    std::optional<FolderFrameMaterial> frame;

    friend bool operator==(const SceneFolderDirection &, const SceneFolderDirection &) = default;
};

} // namespace brivel
