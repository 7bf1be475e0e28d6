// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace brivel {

/// Forwards an action to a target that is created later: the caller (a global hot key, say) is
/// built first with the relay, and the composition fills in `handler` once the target exists.
/// Calling an empty relay does nothing.
struct ActionRelay
{
    std::function<void()> handler;

    void operator()() const
    {
        if (handler)
            handler();
    }
};

} // namespace brivel
