// SPDX-License-Identifier: MIT
#include "ui/DockFreeRect.h"
#include "foundation/ClampedWindowFrame.h"

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

TEST(DockFreeRect, CutsTheAreaByEachPanelThatMeetsIt)
{
    const QRectF area(0, 30, 1000, 700); // bottom at 730, centre x 500
    struct Case
    {
        const char *what;
        QList<QRectF> panels;
        QRectF expected;
    };
    const Case cases[] = {
        {"no panel", {}, area},
        {"bottom panel 80 tall, top 90 above the bottom",
         {QRectF(200, 640, 600, 80)},
         QRectF(0, 30, 1000, 610)},
        {"left panel reaching 100 in", {QRectF(-20, 100, 120, 400)}, QRectF(100, 30, 900, 700)},
        {"right panel", {QRectF(900, 100, 100, 400)}, QRectF(0, 30, 900, 700)},
        {"a 'right' panel left of the centre cuts as a left one",
         {QRectF(300, 100, 100, 400)},
         QRectF(400, 30, 600, 700)},
        {"a panel on another screen", {QRectF(1200, 640, 600, 80)}, area},
        {"a wide panel above everything leaves no height",
         {QRectF(0, 0, 1000, 40)},
         QRectF(0, 30, 1000, 0)},
        {"a right panel left of what is left leaves no width",
         {QRectF(900, 0, 200, 800), QRectF(-10, 0, 950, 960)},
         QRectF(0, 30, 0, 700)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dockFreeRect(area, c.panels), c.expected) << c.what;
}

TEST(ClampedWindowFrame, MovesInsideAndShrinksOnlyWhatDoesNotFit)
{
    const QRectF area(0, 30, 1000, 610);
    EXPECT_EQ(clampedWindowFrame(QRectF(100, 100, 400, 300), area), QRectF(100, 100, 400, 300));
    EXPECT_EQ(clampedWindowFrame(QRectF(800, 500, 400, 300), area), QRectF(600, 340, 400, 300));
    EXPECT_EQ(clampedWindowFrame(QRectF(-50, 0, 400, 300), area), QRectF(0, 30, 400, 300));
    EXPECT_EQ(clampedWindowFrame(QRectF(100, 100, 400, 900), area), QRectF(100, 30, 400, 610));
}

} // namespace
} // namespace brivel::test
