// SPDX-License-Identifier: MIT
#pragma once

#include "platform/screens/EdgeInsets.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace brivel {

/// The edges a display's desktop keeps clear (menu bar, Dock), from the display's top-left
/// corner: `leading` is the left edge, `trailing` the right.
using LivingEdges = EdgeInsets;

/// Where a living loop plays on one display: the display's size, the edges kept clear and the
/// calm rectangles (no icons or widgets) where motion may draw the eye.
struct LivingLayout
{
    QSizeF size;
    LivingEdges edges;
    QList<QRectF> rects;

    friend bool operator==(const LivingLayout &, const LivingLayout &) = default;
};

} // namespace brivel
