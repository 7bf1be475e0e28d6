// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace brivel {

/// The stored on/off choices of the world's Dock lights. Only the seam the tile menu reads
/// exists yet: settings that hold nothing. The store proper arrives with the Dock's lights.
/// Main thread.
class DockLightSettings
{
public:
    virtual ~DockLightSettings() = default;

    /// The stored state of the light of `objectKey` in world `worldID`; none when nothing is
    /// stored (the tile menu treats that as off).
    virtual std::optional<bool> storedState(const QString &objectKey, const QString &worldID) const;
};

} // namespace brivel
