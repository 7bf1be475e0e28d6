// SPDX-License-Identifier: MIT
#pragma once

#include "library/window/LibraryActions.h"

namespace brivel {

class ArtLibraryKeeper;
class FeaturedWorlds;
class LibraryReplacer;

/// Shows the Library window. Main thread.
class LibraryWindowShowing
{
public:
    virtual ~LibraryWindowShowing() = default;

    /// The first time creates the window from these and shows it; later only brings the existing
    /// window to the front (it keeps the actions it was built with). `keeper` and `replacer` must
    /// outlive the window; `featured` may be null.
    virtual void show(ArtLibraryKeeper &keeper, LibraryActions actions, LibraryReplacer &replacer,
                      FeaturedWorlds *featured) = 0;
};

} // namespace brivel
