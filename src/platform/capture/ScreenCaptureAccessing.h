// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// Whether the app may capture other apps' windows, and asking for it. Main thread.
class ScreenCaptureAccessing
{
public:
    virtual ~ScreenCaptureAccessing() = default;
    /// Whether capturing is allowed now; never asks.
    virtual bool preflight() = 0;
    /// Asks for the right to capture; whether it is held afterwards.
    virtual bool request() = 0;
};

/// X11 lets every client read other clients' windows: always allowed.
class X11ScreenCaptureAccess final : public ScreenCaptureAccessing
{
public:
    bool preflight() override { return true; }
    bool request() override { return true; }
};

} // namespace brivel
