// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeRecipe.h"

#include <QString>

#include <optional>

namespace brivel {

/// How the world engine keeps a world in My Worlds: My Worlds updates the world with the same
/// recipe identifier or adds a new one. Main thread only.
class WorldRecording
{
public:
    virtual ~WorldRecording() = default;

    virtual void record(const ThemeRecipe &recipe, const std::optional<QString> &wish,
                        const std::optional<QString> &artID) = 0;
};

} // namespace brivel
