// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockOrientation.h"

#include <QVariantMap>

#include <optional>

namespace brivel {

/// The system's dock as the Brivel Dock reads it to start where and how the user had theirs.
/// Reads never fail; none is a value the system's dock does not give. Main thread.
class SystemDockReading
{
public:
    virtual ~SystemDockReading() = default;

    virtual std::optional<bool> autohide() const = 0;
    /// In seconds.
    virtual std::optional<double> autohideDelay() const = 0;
    /// The tile size and the magnified size, in points.
    virtual std::optional<double> tileSize() const = 0;
    virtual std::optional<double> largeSize() const = 0;
    virtual std::optional<bool> magnification() const = 0;
    /// Bottom where the system's dock gives no edge.
    virtual DockOrientation orientation() const = 0;
    /// The pinned apps and folders as a "persistent-apps" and a "persistent-others" list of
    /// tiles, each key only when the system's dock keeps such a list.
    virtual QVariantMap persistentApps() const = 0;
};

} // namespace brivel
