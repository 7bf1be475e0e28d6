// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopGridLayout.h"
#include "desktop/items/DesktopKeyCommand.h"

namespace brivel {

/// The Desktop items' actions as the desktop layer uses them: carrying out a key command on the
/// current selection. The full controller comes with the Desktop items. Main thread.
class DesktopItemActions
{
public:
    virtual ~DesktopItemActions() = default;

    /// Carries `command` out on the current selection, `grid` being the primary display's grid.
    virtual void perform(const DesktopKeyCommand &command, const DesktopGridLayout &grid) = 0;
};

} // namespace brivel
