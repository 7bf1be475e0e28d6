// SPDX-License-Identifier: MIT
#pragma once

// The appearance layers one desktop item is looked up in; shared by the files that decide how
// the coordinator paints and shows items.
#include "folders/SceneFolderCoordinator.h"

#include <optional>

namespace brivel {

struct SceneFolderCoordinator::ItemOptions
{
    bool hasAppearance = false;
    // Into the appearance overrides, which stay unchanged while one item is looked at.
    const AppearanceOptionTable *item = nullptr;
    const AppearanceOptionTable *world = nullptr;
    std::optional<DesktopAppearanceKind> kind; // of the item looked at, when there is one
};

} // namespace brivel
