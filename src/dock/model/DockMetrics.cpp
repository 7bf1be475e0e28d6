// SPDX-License-Identifier: MIT
#include "dock/model/DockMetrics.h"

#include <algorithm>

namespace brivel {

double DockMetrics::scaledTileSize(std::optional<double> base, double iconScale)
{
    const double size = std::clamp(base.value_or(48.0), 16.0, 128.0);
    const double factor = iconScale <= 0.9 ? 0.9 : iconScale > 1.1 ? 1.1 : iconScale;
    return std::clamp(size * factor, 16.0, 128.0);
}

double DockMetrics::freestandingRoom() const
{
    if (!freestanding)
        return 0;
    const double s = tileSize;
    if (showcase)
        return std::max(0.0, 2 * (s * 36 / 35) - s);
    return s * 0.3;
}

double DockMetrics::coreThickness() const
{
    const double s = tileSize;
    const double pad = s * 0.04;
    return s + s * 0.12 + (pad + pad);
}

double DockMetrics::edgePad() const
{
    return showcase ? coreThickness() * 0.01 / 0.14 : tileSize * 0.04;
}

double DockMetrics::bandThickness() const
{
    const double edge = edgePad();
    return freestandingRoom() + (coreThickness() + (edge + edge));
}

QSizeF DockMetrics::tileSlotSize(bool isVertical) const
{
    const double across = tileSize + freestandingRoom();
    return isVertical ? QSizeF(across, tileSize) : QSizeF(tileSize, across);
}

} // namespace brivel
