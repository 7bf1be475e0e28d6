// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// What removing a saved world came to: removed, refused because it is the world on screen, or
/// no world with that id.
enum class WorldRemoval {
    Removed,
    OnScreen,
    NotFound
};

} // namespace brivel
