// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// How one read of the Desktop folder ended: listed, refused by the system (no permission), or
/// failed for another reason.
enum class DesktopReadOutcome {
    Read,
    Denied,
    Failed
};

} // namespace brivel
