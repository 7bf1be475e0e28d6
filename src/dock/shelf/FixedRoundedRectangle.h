// SPDX-License-Identifier: MIT
#pragma once

#include <QPainterPath>
#include <QRectF>

namespace brivel {

/// A rounded rectangle of a fixed corner radius (0: a plain rectangle). A plain value.
struct FixedRoundedRectangle
{
    double radius = 0;

    /// The outline in `rect`; a radius above half the shorter side is held there.
    QPainterPath path(const QRectF &rect) const;

    friend bool operator==(const FixedRoundedRectangle &, const FixedRoundedRectangle &) = default;
};

} // namespace brivel
