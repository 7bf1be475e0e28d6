// SPDX-License-Identifier: MIT
#include "dock/services/MinimizedFan.h"

#include <algorithm>
#include <cmath>

namespace brivel::MinimizedFan {

QList<Placement> placements(int count, double card)
{
    if (count < 1 || !(card > 0))
        return {};
    const double spacing = card * 1.08;
    QList<Placement> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result.append({QPointF(-(spacing * (count - 1)) * 0.5 + spacing * i,
                               -(card * 0.5 + card * 0.12 + 30)),
                       0});
    return result;
}

Extent extent(const QList<Placement> &placements, double card)
{
    const double radius = card * std::sqrt(2.0) * 0.5;
    double farthestX = 0;
    double highest = 0;
    for (const Placement &placement : placements) {
        farthestX = std::max(farthestX, std::abs(placement.center.x()));
        highest = std::max(highest, -placement.center.y());
    }
    return {radius + farthestX, radius + highest};
}

int slotCount(int windowCount)
{
    return std::min(windowCount, kMaximumCards) + (windowCount > kMaximumCards ? 1 : 0);
}

} // namespace brivel::MinimizedFan
