// SPDX-License-Identifier: MIT
#pragma once

#include "style/DockLight.h"
#include "dock/shelf/DockLightSpill.h"
#include "foundation/PaintedImage.h"

#include <QRectF>

#include <optional>

namespace brivel {

/// How one light-giving object looks in a world: its unlit and lit pictures, an optional bloom
/// laid over the lit one, where the light source sits (`source`, unit coordinates of the image,
/// top-left origin), the spill it casts, its kind and colour, and whether it is on now.
struct DockLightLook
{
    PaintedImage unlit;
    PaintedImage lit;
    std::optional<PaintedImage> bloom;
    QRectF source;
    DockLightSpill spill;
    DockLight light;
    bool isOn = false;

    friend bool operator==(const DockLightLook &, const DockLightLook &) = default;
};

} // namespace brivel
