// SPDX-License-Identifier: MIT
#pragma once

#include "platform/location/LocationSource.h"

class QGeoPositionInfoSource;

namespace brivel {

/// Qt Positioning's default source (GeoClue on a desktop), asked with `requestUpdate` for one
/// position from the network and other non-satellite methods, which is all a sunset time
/// needs. Main thread.
class SystemLocationSource final : public LocationSource
{
    Q_OBJECT
public:
    /// The default source for the app whose desktop-file id is `desktopId` (GeoClue grants by
    /// it); null when the system has no location service Qt can use.
    static SystemLocationSource *create(const QString &desktopId, QObject *parent = nullptr);

    void requestPosition() override;

private:
    SystemLocationSource(QGeoPositionInfoSource *source, QObject *parent);

    QGeoPositionInfoSource *m_source;
};

} // namespace brivel
