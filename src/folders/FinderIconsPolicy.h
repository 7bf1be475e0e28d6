// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopReadOutcome.h"

namespace brivel {

/// What decides whether Finder's own desktop icons are hidden, as the desktop layer controller
/// informs it: whether the layer shows and whether a world is on screen, then `update`. The
/// deciding policy comes with the Finder folder icons. Main thread.
class FinderIconsPolicy
{
public:
    virtual ~FinderIconsPolicy() = default;

    virtual void setLayerVisible(bool visible) = 0;
    virtual void setWorldOnScreen(bool onScreen) = 0;
    /// How the last read of the Desktop folder ended.
    virtual void setLastRead(DesktopReadOutcome outcome) = 0;
    /// Decides again from what it was told and acts on Finder.
    virtual void update() = 0;
};

} // namespace brivel
