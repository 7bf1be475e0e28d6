// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightProviding.h"

namespace brivel {

std::optional<DockLightLook> DockLightProviding::look(const QString &objectKey,
                                                      const QString &worldID) const
{
    Q_UNUSED(objectKey);
    Q_UNUSED(worldID);
    return std::nullopt;
}

bool DockLightProviding::hasPairedLight(const QString &objectKey, const QString &worldID) const
{
    Q_UNUSED(objectKey);
    Q_UNUSED(worldID);
    return false;
}

void DockLightProviding::setLightsOn(bool on, const QStringList &objectKeys, const QString &worldID,
                                     bool byHand)
{
    Q_UNUSED(on);
    Q_UNUSED(objectKeys);
    Q_UNUSED(worldID);
    Q_UNUSED(byHand);
}

} // namespace brivel
