// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// Distances from the four edges of a rectangle, in points, in reading order of a left-to-right
/// layout: top, leading (left), bottom, trailing (right).
struct EdgeInsets
{
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;

    bool isZero() const { return top == 0 && leading == 0 && bottom == 0 && trailing == 0; }
    friend bool operator==(const EdgeInsets &, const EdgeInsets &) = default;
};

} // namespace brivel
