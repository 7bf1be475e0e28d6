// SPDX-License-Identifier: MIT
#pragma once

#include <QPainterPath>
#include <QRectF>

namespace brivel {

/// A rounded rectangle whose corner radius is `ratio` × the shorter side of the rectangle it
/// fills: a 900 × 60 bar with ratio 0.3 has radius 18, and so has a 60 × 900 one. A plain value.
struct ProportionalRoundedRectangle
{
    double ratio = 0;

    /// The outline in `rect`; a radius above half the shorter side is held there.
    QPainterPath path(const QRectF &rect) const;
    /// The corner radius used for `rect`.
    double radius(const QRectF &rect) const;

    friend bool operator==(const ProportionalRoundedRectangle &,
                           const ProportionalRoundedRectangle &) = default;
};

} // namespace brivel
