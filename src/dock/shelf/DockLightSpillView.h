// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockLightLook.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace brivel {

/// The pool of light a lit object casts on the shelf, added to what lies beneath: a wide radial
/// pool filling the rectangle given and a brighter core in `core` (the same coordinates), both in
/// the light's colour at the spill's opacity (the core at 0.6 of it), fading out over five stops.
/// `opacity` comes from the spill's DockLightBehaviorView; without one the spill shows while the
/// look is on. A painter value: drawn on whole device pixels from a raster of the two gradients
/// that the views share (the last 32 spills drawn are kept); any thread.
struct DockLightSpillView
{
    DockLightLook look;
    QRectF core;
    bool reduceMotion = false;
    std::optional<double> opacity;

    void paint(QPainter &painter, const QRectF &rect) const;

    friend bool operator==(const DockLightSpillView &, const DockLightSpillView &) = default;
};

} // namespace brivel
