// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace brivel {

/// The way the desktop and the global shortcut open the Zuda Rur without knowing its controller.
/// The composition sets `handler` to the controller's toggle. Main thread.
struct WishBarLauncher
{
    std::function<void()> handler; // empty when built

    /// Calls `handler` when it is set; does nothing otherwise.
    void open() const
    {
        if (handler)
            handler();
    }
};

} // namespace brivel
