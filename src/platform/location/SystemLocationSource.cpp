// SPDX-License-Identifier: MIT
#include "platform/location/SystemLocationSource.h"

#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QMetaEnum>
#include <QVariantMap>

namespace brivel {

SystemLocationSource *SystemLocationSource::create(const QString &desktopId, QObject *parent)
{
    // GeoClue refuses a client that does not name its desktop entry.
    const QVariantMap parameters{{QStringLiteral("desktopId"), desktopId}};
    QGeoPositionInfoSource *source = QGeoPositionInfoSource::createDefaultSource(parameters,
                                                                                 nullptr);
    if (!source)
        return nullptr;
    return new SystemLocationSource(source, parent);
}

SystemLocationSource::SystemLocationSource(QGeoPositionInfoSource *source, QObject *parent)
    : LocationSource(parent)
    , m_source(source)
{
    m_source->setParent(this);
    m_source->setPreferredPositioningMethods(
        QGeoPositionInfoSource::NonSatellitePositioningMethods);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
            [this](const QGeoPositionInfo &info) {
                // A fix without a usable coordinate is no fix at all.
                const QGeoCoordinate coordinate = info.coordinate();
                if (info.isValid() && coordinate.isValid())
                    Q_EMIT positionArrived(coordinate.latitude(), coordinate.longitude());
            });
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
            [this](QGeoPositionInfoSource::Error error) {
                Q_EMIT failed(QString::fromLatin1(
                    QMetaEnum::fromType<QGeoPositionInfoSource::Error>().valueToKey(error)));
            });
}

void SystemLocationSource::requestPosition()
{
    m_source->requestUpdate();
}

} // namespace brivel
