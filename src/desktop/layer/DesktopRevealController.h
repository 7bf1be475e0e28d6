// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/layer/WallpaperClick.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class ShowDesktopChain;
class ShowDesktopPreferenceReading;

/// Gives back the system's reveal-the-desktop-by-a-wallpaper-click behaviour, which the
/// replacement desktop window would otherwise swallow: a plain single click on bare wallpaper
/// toggles Show Desktop through `chain`, as the system preference allows. Main thread only.
class DesktopRevealController
{
public:
    using Instant = std::chrono::steady_clock::time_point;

    /// `preference` and `chain` must outlive the controller. `doubleClickInterval` defaults to the
    /// platform's double-click interval, `now` to the monotonic clock.
    DesktopRevealController(const ShowDesktopPreferenceReading &preference, ShowDesktopChain &chain,
                            std::function<std::chrono::milliseconds()> doubleClickInterval = {},
                            std::function<Instant()> now = {});

    /// Toggles Show Desktop for a primary single click without modifiers or drag, unless the
    /// last toggle was less than a double-click interval ago, Stage Manager is on (only logged)
    /// or the user turned click reveal off.
    void click(const WallpaperClick &click);
    /// Ends a reveal in force (the window manager hides ordinary windows until it ends), so that
    /// a window the user asks for can come forward. The next wallpaper click reveals again.
    void leaveReveal();

    const std::optional<Instant> &lastToggle() const { return m_lastToggle; }

private:
    const ShowDesktopPreferenceReading &m_preference;
    ShowDesktopChain &m_chain;
    std::function<std::chrono::milliseconds()> m_doubleClickInterval;
    std::function<Instant()> m_now;
    std::optional<Instant> m_lastToggle;
};

} // namespace brivel
