// SPDX-License-Identifier: MIT
#include "dock/model/DockPresentation.h"
#include "dock/window/DockBandFrame.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

void expectNearRect(const QRectF &actual, const QRectF &expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

TEST(DockBandFrame, FlushAgainstTheDockEdgeAndRoundedOutward)
{
    // A second screen right of the first, with a menu bar of 25 and a visible frame below it.
    const QRectF frame(1728, 0, 1600, 1000);
    const QRectF visible(1728, 25, 1600, 975);
    struct Case
    {
        const char *name;
        DockOrientation orientation;
        double tileSize;
        double scale;
        QRectF band;
    };
    const Case cases[] = {
        // 48 × 1.2 = 57.6 (and a hair): the top rounds down, the bottom stays at the frame's.
        {"bottom at 1x", DockOrientation::Bottom, 48, 1, {1728, 942, 1600, 58}},
        {"bottom at 2x", DockOrientation::Bottom, 48, 2, {1728, 942, 1600, 58}},
        {"bottom at 3x", DockOrientation::Bottom, 50, 3, {1728, 940, 1600, 60}},
        {"left at 2x", DockOrientation::Left, 48, 2, {1728, 25, 58, 975}},
        {"right at 1x", DockOrientation::Right, 48, 1, {3328 - 58, 25, 58, 975}},
        {"right at 2x", DockOrientation::Right, 48, 2, {3328 - 58, 25, 58, 975}},
        {"scale below 1 aligns to points", DockOrientation::Left, 40.1, 0.5, {1728, 25, 49, 975}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectNearRect(bandFrameOnScreen(frame, visible, c.orientation, c.tileSize, c.scale),
                       c.band);
    }
}

TEST(DockBandFrame, PixelAlignedRectRoundsEachSideOutward)
{
    expectNearRect(pixelAlignedRect({0.3, 0.7, 10.1, 5.2}, 2), {0, 0.5, 10.5, 5.5});
    expectNearRect(pixelAlignedRect({-0.3, -0.7, 1, 1}, 1), {-1, -1, 2, 2});
    expectNearRect(pixelAlignedRect({0.3, 0.7, 10.1, 5.2}, 0), {0, 0, 11, 6});
    expectNearRect(pixelAlignedRect({1.5, 2, 3, 4}, 2), {1.5, 2, 3, 4});
}

TEST(DockPresentation, NotifiesOnlyOnAChange)
{
    DockPresentation presentation;
    QSignalSpy shown(&presentation, &DockPresentation::shownChanged);
    QSignalSpy slides(&presentation, &DockPresentation::slidesChanged);
    EXPECT_FALSE(presentation.isShown());
    EXPECT_TRUE(presentation.slides());
    EXPECT_TRUE(presentation.shelfFrame.isNull());

    presentation.setShown(false);
    presentation.setSlides(true);
    EXPECT_EQ(shown.size() + slides.size(), 0);
    presentation.setShown(true);
    presentation.setShown(true);
    presentation.setSlides(false);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().first().toBool(), true);
    EXPECT_EQ(slides.size(), 1);
}

} // namespace
} // namespace brivel::test
