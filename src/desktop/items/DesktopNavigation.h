// SPDX-License-Identifier: MIT
#pragma once

namespace brivel::DesktopNavigation {

/// A direction of arrow-key movement between desktop icons.
enum class Direction { Upward, Downward, Leftward, Rightward };

} // namespace brivel::DesktopNavigation
