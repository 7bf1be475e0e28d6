// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// The desktop windows as the layer controller drives them: one per display, following the
/// screens once observed. DesktopDisplays is the real one. Main thread.
class DesktopLayerDisplays
{
public:
    virtual ~DesktopLayerDisplays() = default;

    /// Whether the screens are being followed (after `observe`, until `teardown`).
    virtual bool isObserving() const = 0;
    /// Starts following screen changes and wakes, each reconciling the windows.
    virtual void observe() = 0;
    /// Brings the windows in line with the current screens.
    virtual void reconcile() = 0;
    /// Makes each hidden window's native window and pixel memory ahead of its showing: the X
    /// server makes them while the event loop waits, not while the showing waits on its answers.
    virtual void prepareToShow() = 0;
    /// Shows (without activating) or hides every window, and those made later.
    virtual void setVisible(bool visible) = 0;
    /// Stops following the screens and closes and forgets every window.
    virtual void teardown() = 0;
    /// Whether the file manager draws its own desktop icons; the windows go under them while it
    /// does.
    virtual void setFileManagerDrawsIcons(bool draws) = 0;
};

} // namespace brivel
