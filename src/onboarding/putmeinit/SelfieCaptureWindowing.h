// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace brivel {

class SelfieCaptureFlow;

/// The capture window as the Zir Oz Ar Ur controller drives it. The window owns the flow it was
/// made for, tells `onClosed` once when it closes (by its close button or `closeWindow`) and then
/// disposes of itself with the flow. Main thread.
class SelfieCaptureWindowing
{
public:
    /// Makes the window for `flow` (taken over), not yet shown.
    using Factory = std::function<SelfieCaptureWindowing *(SelfieCaptureFlow *flow,
                                                           std::function<void()> onClosed)>;

    virtual ~SelfieCaptureWindowing() = default;
    /// Activates the app and brings the window to the front as the key window.
    virtual void present() = 0;
    virtual void closeWindow() = 0;
};

} // namespace brivel
