// SPDX-License-Identifier: MIT
#include "library/window/LibraryReplacePlacement.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(LibraryReplacePlacementTest, ThePanelSitsAboveTheAnchorElseBelowAndStaysInTheArea)
{
    struct Case
    {
        QSizeF size;
        QRectF anchor;
        QPointF origin;
    };
    const QRectF area(0, 0, 1000, 800);
    const Case cases[] = {
        // Above, pushed right to the area's left edge.
        {QSizeF(360, 300), QRectF(100, 650, 50, 50), QPointF(0, 340)},
        // No room above: below.
        {QSizeF(360, 300), QRectF(400, 50, 50, 50), QPointF(245, 110)},
        // Near the right edge.
        {QSizeF(360, 300), QRectF(950, 650, 50, 50), QPointF(640, 340)},
        // Wider and taller than the area: the right and top edges win.
        {QSizeF(1200, 900), QRectF(400, 400, 50, 50), QPointF(-200, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LibraryReplacePlacement::panelOrigin(c.size, c.anchor, area), c.origin)
            << c.anchor.x() << "," << c.anchor.y();
}

} // namespace
} // namespace brivel
