// SPDX-License-Identifier: MIT
#pragma once

#include "dock/hostdock/SystemDockReading.h"
#include "platform/hostdesktop/HostDesktop.h"

#include <optional>

namespace brivel {

/// The dock the Brivel Dock stands in for, as it reads it to start where and how the user had
/// theirs: the session desktop's own dock where one runs (its launchers as the pinned apps, its
/// edge, icon size and auto-hide). Where none runs, or it does not give a value, that value is
/// none (the edge the bottom, no pinned apps): nothing else on this computer keeps it. Holds no
/// state but the layout read at start. Main thread.
class HostDockReading final : public SystemDockReading
{
public:
    explicit HostDockReading(std::optional<HostDockLayout> layout);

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
    std::optional<HostDockLayout> m_layout;
};

} // namespace brivel
