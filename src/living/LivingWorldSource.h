// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/World.h"

#include <optional>

namespace brivel {

/// The world on the desktop as the living worlds see it. Main thread.
class LivingWorldSource
{
public:
    virtual ~LivingWorldSource() = default;

    /// True when the look on screen has a painting.
    virtual bool isShownPainted() const = 0;
    /// The saved world of My Worlds that is on screen; none when the look is not saved.
    virtual std::optional<World> shownWorld() const = 0;
};

} // namespace brivel
