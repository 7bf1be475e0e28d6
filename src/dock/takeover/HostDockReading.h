// SPDX-License-Identifier: MIT
#pragma once

#include "dock/takeover/SystemDockPreferences.h"
#include "platform/hostdesktop/HostDesktop.h"

#include <optional>

namespace brivel {

/// The dock the Brivel Dock stands in for, as it reads it to start where and how the user had
/// theirs: the session desktop's own dock where one runs (its launchers as the pinned apps, its
/// edge, icon size and auto-hide), else the stand-in preferences. A value the desktop's dock does
/// not give is read from the stand-in. Holds no state but the layout read at start; `fallback`
/// must outlive it. Main thread.
class HostDockReading final : public SystemDockReading
{
public:
    HostDockReading(const SystemDockReading &fallback, std::optional<HostDockLayout> layout);

    std::optional<bool> autohide() const override;
    std::optional<double> autohideDelay() const override;
    std::optional<double> tileSize() const override;
    std::optional<double> largeSize() const override;
    std::optional<bool> magnification() const override;
    /// The desktop dock's edge; one at the top (where the Brivel Dock never sits) reads as the
    /// bottom.
    DockOrientation orientation() const override;
    /// The desktop dock's launchers as "persistent-apps" file tiles (each entry's path, name and
    /// desktop-file id), in its order; it keeps no folders.
    QVariantMap persistentApps() const override;

private:
    const SystemDockReading &m_fallback;
    std::optional<HostDockLayout> m_layout;
};

} // namespace brivel
