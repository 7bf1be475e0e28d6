// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockVisibility.h"

namespace brivel {

class DockSizeSettings;

/// What menus and settings drive of the Brivel Dock; BrivelDockController is the real one.
/// Main thread.
class BrivelDockControlling
{
public:
    virtual ~BrivelDockControlling() = default;

    virtual bool isEnabled() const = 0;
    virtual DockVisibilityMode visibilityMode() const = 0;
    /// The user's own on or off (remembered against the world on screen when turned off).
    virtual void setEnabledByUser(bool on) = 0;
    virtual void setVisibilityMode(DockVisibilityMode mode) = 0;
    /// The Dock's width and size choices; may be null.
    virtual DockSizeSettings *sizeSettings() const = 0;
};

} // namespace brivel
