// SPDX-License-Identifier: MIT
#include "ui/BrivelColors.h"
#include "library/window/LibraryBackground.h"

#include <gtest/gtest.h>

using namespace brivel;

TEST(LibraryBackground, GlowsOfAWideCanvasFollowTheSeedAndItsWidth)
{
    const auto glows = LibraryBackground::glows(QSizeF(1000, 600));
    ASSERT_EQ(glows.size(), 9);
    EXPECT_NEAR(glows[0].centre.x(), 349.80, 0.01);
    EXPECT_NEAR(glows[0].centre.y(), 363.81, 0.01);
    EXPECT_NEAR(glows[0].radii.width(), 379.30, 0.01);
    EXPECT_NEAR(glows[0].radii.height(), 189.65, 0.01);
    EXPECT_EQ(glows[0].colour, BrivelColors::withOpacity(BrivelColors::gold, 0.06));
    EXPECT_NEAR(glows[1].centre.x(), 900.21, 0.01);
    EXPECT_NEAR(glows[1].centre.y(), 234.85, 0.01);
    EXPECT_NEAR(glows[1].radii.width(), 307.44, 0.01);
    EXPECT_NEAR(glows[1].radii.height(), 153.72, 0.01);
    EXPECT_EQ(glows[1].colour, BrivelColors::withOpacity(BrivelColors::glowPlum, 0.32));

    const QColor gold = BrivelColors::gold, plum = BrivelColors::glowPlum,
                 wine = BrivelColors::glowWine;
    const QList<QColor> order{gold, plum, wine, gold, wine, plum, gold, plum, wine};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(glows[i].colour.rgb(), order[i].rgb()) << "glow " << i;
}

TEST(LibraryBackground, ATallCanvasTakesTheRadiiFromItsHeight)
{
    const auto wide = LibraryBackground::glows(QSizeF(1000, 600));
    const auto tall = LibraryBackground::glows(QSizeF(600, 1000));
    ASSERT_EQ(tall.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_DOUBLE_EQ(tall[i].radii.width(), wide[i].radii.width());
        EXPECT_NEAR(tall[i].centre.x(), wide[i].centre.x() * 0.6, 1e-9);
    }
}

TEST(LibraryBackground, TwoRendersAreIdenticalAndCarryTheScale)
{
    const QImage first = LibraryBackground::render(QSize(300, 200), 2);
    const QImage second = LibraryBackground::render(QSize(300, 200), 2);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(600, 400));
    EXPECT_EQ(first.devicePixelRatio(), 2);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(LibraryBackground::render(QSize(0, 200), 1).isNull());
    EXPECT_TRUE(LibraryBackground::render(QSize(10, 10), 0).isNull());
}

TEST(LibraryBackground, TheViewRendersOncePerSize)
{
    LibraryBackground view;
    const QImage first = view.picture(QSize(120, 80), 1);
    EXPECT_EQ(view.picture(QSize(120, 80), 1).cacheKey(), first.cacheKey());
    EXPECT_NE(view.picture(QSize(120, 80), 2).cacheKey(), first.cacheKey());
    EXPECT_EQ(view.picture(QSize(130, 80), 1).size(), QSize(130, 80));
}
