// SPDX-License-Identifier: MIT
#pragma once

#include "look/customize/CustomizeViewInputs.h"

namespace brivel {

/// The Customize panel as its openers see it: showing a view closes any open panel first, so at
/// most one is on screen. Main thread only.
class CustomizePresenting
{
public:
    virtual ~CustomizePresenting() = default;
    virtual void show(const CustomizeViewInputs &view) = 0;
};

} // namespace brivel
