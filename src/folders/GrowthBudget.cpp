// SPDX-License-Identifier: MIT
#include "folders/GrowthBudget.h"

#include <algorithm>

namespace brivel {

int GrowthBudget::allowance(int requested, const QString &world) const
{
    if (strikes.value(world) >= strikeLimit)
        return 0;
    return std::max(0, std::min(requested, paintingLimit - painted.value(world)));
}

bool GrowthBudget::isExhausted(const QString &world) const
{
    return strikes.value(world) >= strikeLimit || paintingLimit - painted.value(world) < 1;
}

void GrowthBudget::recordPainted(int count, const QString &world)
{
    painted[world] += count;
}

void GrowthBudget::recordStrike(const QString &world)
{
    strikes[world] += 1;
}

} // namespace brivel
