// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// Whether the app may send the file manager Trash requests.
enum class AutomationPermission {
    Allowed,
    NotYetAsked,
    Denied,
    FileManagerNotRunning
};

} // namespace brivel
