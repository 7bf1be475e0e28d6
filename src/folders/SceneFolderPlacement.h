// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/GridSlot.h"

#include <QString>

#include <optional>

namespace brivel {

/// One folder to be given a painting: its item key and its place on the desktop grid (none when
/// it has no place).
struct SceneFolderPlacement
{
    QString key;
    std::optional<GridSlot> slot;

    friend bool operator==(const SceneFolderPlacement &, const SceneFolderPlacement &) = default;
};

} // namespace brivel
