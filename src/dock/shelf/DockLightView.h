// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockLightLook.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace brivel {

/// The light of a freestanding object drawn over the object: its lit picture at the light's
/// `opacity`, then its bloom added on top at 0.35 of it, both filling the rectangle given (the
/// object's image frame). Without an opacity (no behaviour drives the light) the light is fully
/// on while the look is on and absent while off. A painter value: keeps nothing.
struct DockLightView
{
    DockLightLook look;
    bool reduceMotion = false;
    std::optional<double> opacity; // from the light's DockLightBehaviorView

    void paint(QPainter &painter, const QRectF &rect) const;

    friend bool operator==(const DockLightView &, const DockLightView &) = default;
};

} // namespace brivel
