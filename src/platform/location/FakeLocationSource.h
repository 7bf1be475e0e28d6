// SPDX-License-Identifier: MIT
#pragma once

#include "platform/location/LocationSource.h"

namespace brivel {

/// Counts the requests; the test answers them with `arrive` or `fail`.
class FakeLocationSource final : public LocationSource
{
    Q_OBJECT
public:
    using LocationSource::LocationSource;

    void requestPosition() override { ++requests; }

    void arrive(double latitude, double longitude) { Q_EMIT positionArrived(latitude, longitude); }
    void fail(const QString &reason = QStringLiteral("no fix")) { Q_EMIT failed(reason); }

    int requests = 0;
};

} // namespace brivel
