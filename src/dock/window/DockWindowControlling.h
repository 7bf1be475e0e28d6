// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockVisibility.h"

namespace brivel {

/// The face of the Dock window controller that the Brivel Dock controller drives. Main thread.
class DockWindowControlling
{
public:
    virtual ~DockWindowControlling() = default;

    virtual DockVisibilityMode mode() const = 0;
    /// A different value re-places the Dock at once; an equal one does nothing.
    virtual void setMode(DockVisibilityMode mode) = 0;
    /// Changes the mode; `animated` hides the Dock first, switches, then shows it again.
    virtual void setMode(DockVisibilityMode mode, bool animated) = 0;
    /// Shows the Dock at its edge and starts following screens, windows and settings.
    virtual void on() = 0;
    /// Takes the Dock's windows down and stops following; safe when already off.
    virtual void off() = 0;
};

} // namespace brivel
