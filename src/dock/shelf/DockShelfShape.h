// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/ProportionalRoundedRectangle.h"
#include "dock/shelf/SteppedRectangle.h"

#include <QPainterPath>
#include <QRectF>

#include <variant>

namespace brivel {

/// A fixed-radius rounded rectangle (radius 0: a plain rectangle). A plain value.
struct FixedRoundedRectangle
{
    double radius = 0;

    /// The outline in `rect`; a radius above half the shorter side is held there.
    QPainterPath path(const QRectF &rect) const;

    friend bool operator==(const FixedRoundedRectangle &, const FixedRoundedRectangle &) = default;
};

/// The outline of a shelf, whichever of the three kinds of shape it is. Equal when the kind and
/// its parameter are equal.
using DockShelfShape = std::variant<FixedRoundedRectangle, ProportionalRoundedRectangle, SteppedRectangle>;

/// The outline of `shape` in `rect`.
QPainterPath shelfShapePath(const DockShelfShape &shape, const QRectF &rect);

} // namespace brivel
