// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightSettings.h"

namespace brivel {

std::optional<bool> DockLightSettings::storedState(const QString &objectKey,
                                                   const QString &worldID) const
{
    Q_UNUSED(objectKey);
    Q_UNUSED(worldID);
    return std::nullopt;
}

} // namespace brivel
