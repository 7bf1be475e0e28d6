// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/FixedRoundedRectangle.h"
#include "dock/shelf/ProportionalRoundedRectangle.h"
#include "dock/shelf/SteppedRectangle.h"

#include <QPainterPath>
#include <QRectF>

#include <variant>

namespace brivel {

/// The outline of a shelf, whichever of the three kinds of shape it is. Equal when the kind and
/// its parameter are equal.
using DockShelfShape =
    std::variant<FixedRoundedRectangle, ProportionalRoundedRectangle, SteppedRectangle>;

/// The outline of `shape` in `rect`.
QPainterPath shelfShapePath(const DockShelfShape &shape, const QRectF &rect);

} // namespace brivel
