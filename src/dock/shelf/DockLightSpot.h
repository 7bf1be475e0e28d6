// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockLightLook.h"

#include <QRectF>
#include <QSizeF>

namespace brivel {

/// Where a freestanding object's light stands, so the row can draw its spill behind the tiles:
/// the frame of the object's image (in the row's coordinates), the offset the object is drawn
/// at (lift and shift), and the light's look.
struct DockLightSpot
{
    QRectF frame;
    QSizeF offset;
    DockLightLook look;

    friend bool operator==(const DockLightSpot &, const DockLightSpot &) = default;
};

} // namespace brivel
