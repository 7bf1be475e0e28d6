// SPDX-License-Identifier: MIT
// Both headers in one unit, as in the Dock, which lays the desktop's style out on a screen.
#include "look/DesktopStyle.h"
#include "platform/screens/ScreenGeometry.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace brivel {
namespace {

TEST(EdgeInsets, TheDesktopStyleAndTheScreenGeometryShareOneType)
{
    static_assert(std::is_same_v<decltype(DesktopStyle::gridMargins), EdgeInsets>);
    const DesktopStyle style;
    const ScreenGeometry screen{1, QRectF(0, 0, 100, 100), QRectF(0, 0, 100, 100)};
    EXPECT_EQ(screen.usableRect(style.gridMargins), QRectF(12, 12, 72, 76));
}

} // namespace
} // namespace brivel
