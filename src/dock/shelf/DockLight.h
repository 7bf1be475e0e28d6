// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockLightKind.h"
#include "recipe/ThemeColor.h"

namespace brivel {

/// A light given by a painted Dock object: its kind and colour. Equal when the kind and all four
/// colour components are equal.
struct DockLight
{
    DockLightKind kind = DockLightKind::Glow;
    ThemeColor color;

    friend bool operator==(const DockLight &, const DockLight &) = default;
};

} // namespace brivel
