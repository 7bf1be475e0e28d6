// SPDX-License-Identifier: MIT
#include "look/versions/VersionSwitchTiming.h"

#include <QPointF>

namespace brivel::VersionSwitchTiming {

QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment({0.42, 0}, {0.58, 1}, {1, 1});
    return curve;
}

QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment({0, 0}, {0.58, 1}, {1, 1});
    return curve;
}

} // namespace brivel::VersionSwitchTiming
