// SPDX-License-Identifier: MIT
#include "dock/shelf/ComputerLocation.h"

#include "dock/shelf/DockLightSettings.h"
#include "foundation/BundleInfo.h"
#include "foundation/Logging.h"
#include "foundation/Preferences.h"
#include "platform/location/LocationSource.h"
#include "platform/location/SystemLocationSource.h"

#include <cmath>

namespace brivel {

ComputerLocation::ComputerLocation(Preferences &defaults, SourceFactory makeSource, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_makeSource(std::move(makeSource))
{
    if (!m_makeSource) {
        m_makeSource = [](QObject *owner) -> LocationSource * {
            return SystemLocationSource::create(appBundleIdentifier(), owner);
        };
    }
    if (isAuthorized())
        requestLocation();
}

ComputerLocation::~ComputerLocation() = default;

double ComputerLocation::reduced(double value)
{
    return std::round(value * 100) / 100;
}

bool ComputerLocation::isAuthorized()
{
    // The setting first: the service is not even looked for before the user opts in.
    return m_defaults.boolValue(DockLightSettings::usesLocationKey()) && source();
}

void ComputerLocation::requestLocation()
{
    if (isAuthorized())
        m_source->requestPosition();
}

LocationSource *ComputerLocation::source()
{
    if (m_sourceMade)
        return m_source;
    m_sourceMade = true;
    m_source = m_makeSource(this);
    if (!m_source) {
        qCInfo(lcDock) << "No location service: the lights follow the set times";
        return nullptr;
    }
    connect(m_source, &LocationSource::positionArrived, this, &ComputerLocation::onPositionArrived);
    connect(m_source, &LocationSource::failed, this,
            [](const QString &reason) { qCDebug(lcDock) << "No location this time:" << reason; });
    return m_source;
}

void ComputerLocation::onPositionArrived(double latitude, double longitude)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return;
    const SunSchedule::Location place{reduced(latitude), reduced(longitude)};
    if (m_current == place)
        return;
    m_current = place;
    Q_EMIT currentChanged();
}

} // namespace brivel
