// SPDX-License-Identifier: MIT
#include "foundation/Luminance.h"

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

double linearised(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(double red, double green, double blue)
{
    return 0.2126 * linearised(red) + 0.7152 * linearised(green) + 0.0722 * linearised(blue);
}

double contrastRatio(double luminance, double otherLuminance)
{
    return (std::max(luminance, otherLuminance) + 0.05)
           / (std::min(luminance, otherLuminance) + 0.05);
}

} // namespace brivel
