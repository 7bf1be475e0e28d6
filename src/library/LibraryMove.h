// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// One keyboard step through the Library window's grid; the arrow keys of the same names.
enum class LibraryMove {
    Left,
    Right,
    Up,
    Down
};

} // namespace brivel
