// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockLightLook.h"

#include <QRectF>

class QPainter;

namespace brivel {

/// The light of a freestanding object drawn over the object: while the look is on, its lit
/// picture and then its bloom fill the rectangle given (the object's image frame); while off it
/// draws nothing. A painter value: keeps nothing. `reduceMotion` is kept for the light's own
/// motion; the plain drawing here has none.
struct DockLightView
{
    DockLightLook look;
    bool reduceMotion = false;

    void paint(QPainter &painter, const QRectF &rect) const;

    friend bool operator==(const DockLightView &, const DockLightView &) = default;
};

} // namespace brivel
