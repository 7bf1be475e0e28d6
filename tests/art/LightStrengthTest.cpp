// SPDX-License-Identifier: MIT
#include "art/pixels/GaussianBlur.h"
#include "art/pixels/LightStrength.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace brivel {
namespace {

using test::canvas;
using test::paintRect;
using test::pixelAt;
using test::Rgba;

namespace LS = LightStrength;

QImage filled(int width, int height, const QColor &color)
{
    return canvas(width, height, color);
}

// ---- bright share -------------------------------------------------------------------------

struct LightShareCase
{
    const char *name;
    QImage picture;
    LS::Share want;
};

QImage halfAndHalf(const QColor &left, const QColor &right)
{
    QImage picture = canvas(8, 8, left);
    paintRect(picture, QRect(4, 0, 4, 8), right);
    return picture;
}

TEST(LightStrengthBrightShare, CountsBrightSaturatedSolidsAndBrightSofts)
{
    const QColor yellow = QColor::fromRgbF(1, 0.9f, 0.2f);
    const LightShareCase cases[] = {
        {"transparent", canvas(6, 6), {0, 0}},
        {"null picture", QImage(), {0, 0}},
        {"bright yellow (M 1, saturation 0.8)", filled(6, 6, yellow), {1, 0}},
        {"white is not saturated", filled(6, 6, Qt::white), {0, 0}},
        {"dim saturated red", filled(6, 6, QColor(200, 0, 0)), {0, 0}},
        {"half yellow, half white", halfAndHalf(yellow, Qt::white), {0.5, 0}},
        {"alpha 0.7 is neither solid nor soft", filled(6, 6, QColor(255, 230, 51, 179)), {0, 0}},
        {"soft white at alpha 0.6 (inclusive)", filled(6, 6, QColor(255, 255, 255, 153)), {0, 1}},
        {"soft white at alpha 0.06 (byte 16)", filled(6, 6, QColor(255, 255, 255, 16)), {0, 1}},
        {"alpha byte 15 is below soft", filled(6, 6, QColor(255, 255, 255, 15)), {0, 0}},
        {"dim soft grey", filled(6, 6, QColor(100, 100, 100, 100)), {0, 0}},
        {"soft bright beside solid white",
         halfAndHalf(QColor(255, 255, 255, 100), Qt::white),
         {0, 1}},
    };
    for (const LightShareCase &c : cases) {
        SCOPED_TRACE(c.name);
        const LS::Share share = LS::brightShare(c.picture);
        EXPECT_DOUBLE_EQ(share.solid, c.want.solid);
        EXPECT_DOUBLE_EQ(share.soft, c.want.soft);
    }
}

// ---- comparing renderings -----------------------------------------------------------------

struct ShiftCase
{
    const char *name;
    QSize size;
    QRect first;
    QRect second;
    LS::Comparison want;
};

class LightStrengthCompare : public ::testing::TestWithParam<ShiftCase>
{};

TEST_P(LightStrengthCompare, ReportsTheUnshiftedOverlapAndAClearlyBetterShift)
{
    const ShiftCase &c = GetParam();
    QImage first = canvas(c.size.width(), c.size.height());
    QImage second = first;
    paintRect(first, c.first, Qt::black);
    paintRect(second, c.second, Qt::black);
    const auto comparison = LS::compareRenderings(first, second);
    ASSERT_TRUE(comparison);
    EXPECT_NEAR(comparison->overlap, c.want.overlap, 1e-12);
    EXPECT_EQ(comparison->shiftX, c.want.shiftX);
    EXPECT_EQ(comparison->shiftY, c.want.shiftY);
}

// The sample grid is the even columns and rows. The squares are 19 pixels wide and high so a
// shift by one more or one less pixel drops a grid row or column and the true shift is the only
// best one (with even sides a shift of one extra row would fit as well, and come first).
// A 19 × 19 square at (10, 10) covers 10 × 10 grid points.
INSTANTIATE_TEST_SUITE_P(
    LightStrengthShifts, LightStrengthCompare,
    ::testing::Values(
        ShiftCase{"identical", {40, 40}, {10, 10, 19, 19}, {10, 10, 19, 19}, {1, 0, 0}},
        // 8 shared columns of 10 and 9; union 100 + 90 − 80.
        ShiftCase{
            "moved_3_right", {40, 40}, {10, 10, 19, 19}, {13, 10, 19, 19}, {80.0 / 110, -3, 0}},
        ShiftCase{"moved_2_up", {40, 40}, {10, 10, 19, 19}, {10, 8, 19, 19}, {90.0 / 110, 0, 2}},
        ShiftCase{"moved_5_left_4_down",
                  {40, 40},
                  {10, 10, 19, 19},
                  {5, 14, 19, 19},
                  {56.0 / 134, 5, -4}},
        ShiftCase{"moved_beyond_search", {60, 20}, {0, 0, 10, 20}, {30, 0, 10, 20}, {0, 0, 0}},
        // One pixel off along one grid row: 74 of 75 columns meet, and the shift gains 1/75 >
        // 0.01; at 150 columns the gain is 1/150 and the pair is kept unshifted.
        ShiftCase{"one_pixel_gain_above_0_01",
                  {150, 4},
                  {0, 2, 150, 1},
                  {1, 2, 149, 1},
                  {74.0 / 75, -1, 0}},
        ShiftCase{"one_pixel_gain_below_0_01",
                  {300, 4},
                  {0, 2, 300, 1},
                  {1, 2, 299, 1},
                  {149.0 / 150, 0, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LightStrengthCompareEdges, NoOpaquePixelsMismatchedOrEmptyPictures)
{
    // Alpha 229 is below the opaque threshold of 230.
    const QImage translucent = filled(20, 20, QColor(0, 0, 0, 229));
    EXPECT_EQ(LS::compareRenderings(translucent, translucent), (LS::Comparison{0, 0, 0}));

    EXPECT_FALSE(LS::compareRenderings(canvas(20, 20), canvas(20, 21)));
    EXPECT_FALSE(LS::compareRenderings(QImage(), QImage()));

    // Thin pictures: shifts reach far outside them.
    const QImage line = filled(1, 400, Qt::black);
    EXPECT_EQ(LS::compareRenderings(line, line), (LS::Comparison{1, 0, 0}));
}

// ---- measuring the brightening ------------------------------------------------------------

TEST(LightStrengthMeasure, FewerThan24SamplesAreAllAveraged)
{
    // 8 × 8 → 16 grid samples: 8 white, 8 at 0.4, all brightened from black.
    QImage lit = filled(8, 8, QColor(102, 102, 102));
    paintRect(lit, QRect(0, 0, 8, 4), Qt::white);
    const auto means = LS::measure(lit, filled(8, 8, Qt::black));
    ASSERT_TRUE(means);
    EXPECT_NEAR(means->lit, 0.7, 1e-9);
    EXPECT_NEAR(means->unlit, 0.0, 1e-9);
}

TEST(LightStrengthMeasure, AThousandSamplesAverageThe80LargestIncreases)
{
    // 80 × 50 → 40 × 25 = 1,000 grid samples. Grid row 0 is white (40 samples), grid row 1 is
    // 0.8 (40 samples), the rest 0.2; the unlit rendering is 0.1 everywhere. The 80 largest
    // increases are the first two grid rows: mean lit 0.9. Taking 79 or 81 would miss it.
    QImage lit = filled(80, 50, QColor(51, 51, 51));
    paintRect(lit, QRect(0, 0, 80, 2), Qt::white);
    paintRect(lit, QRect(0, 2, 80, 2), QColor(204, 204, 204));
    const auto means = LS::measure(lit, filled(80, 50, QColor(26, 26, 26)));
    ASSERT_TRUE(means);
    EXPECT_NEAR(means->lit, 0.9, 1e-9);
    EXPECT_NEAR(means->unlit, 26 / 255.0, 1e-9);
}

TEST(LightStrengthMeasure, SamplesOnlyPixelsOpaqueInBoth)
{
    // Alpha 229 is opaque enough; the translucent lower half (alpha 228) is not sampled.
    QImage lit = filled(8, 8, QColor(255, 255, 255, 229));
    paintRect(lit, QRect(0, 4, 8, 4), QColor(0, 0, 0, 228));
    const auto means = LS::measure(lit, filled(8, 8, QColor(51, 51, 51)));
    ASSERT_TRUE(means);
    EXPECT_NEAR(means->lit, 1.0, 1e-9) << "un-premultiplied white";
    EXPECT_NEAR(means->unlit, 0.2, 1e-9);

    EXPECT_FALSE(LS::measure(filled(8, 8, QColor(0, 0, 0, 228)), filled(8, 8, Qt::black)));
    EXPECT_FALSE(LS::measure(filled(8, 8, Qt::white), filled(8, 9, Qt::black)));
    EXPECT_FALSE(LS::measure(QImage(), QImage()));
}

// ---- emission -----------------------------------------------------------------------------

TEST(LightStrengthDifference, NowhereDarkerGivesTheMinimumFloor)
{
    // Blue 10/255 lies under the floor of 0.04 and adds nothing; red 1.0 comes through whole.
    QImage lit = canvas(4, 4, Qt::black);
    paintRect(lit, QRect(0, 0, 2, 4), QColor(255, 0, 10));
    const auto emission = LS::differenceImage(lit, canvas(4, 4, Qt::black));
    ASSERT_TRUE(emission);
    EXPECT_DOUBLE_EQ(emission->floor, 0.04);
    ASSERT_EQ(emission->picture.size(), QSize(4, 4));
    EXPECT_EQ(pixelAt(emission->picture, 1, 2), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(emission->picture, 3, 2), (Rgba{0, 0, 0, 0}));
}

TEST(LightStrengthDifference, NoiseFloorIsThe90thPercentileOfWhereUnlitIsBrighter)
{
    // Left half: the unlit rendering is 0.2 brighter (noise) and, at one pixel, 0.9 brighter
    // (an outlier the percentile ignores). Right half: lit 0.8 above unlit.
    QImage lit = canvas(10, 10, Qt::black);
    QImage unlit = canvas(10, 10, QColor(51, 51, 51));
    paintRect(unlit, QRect(0, 0, 1, 1), QColor(230, 230, 230));
    paintRect(lit, QRect(5, 0, 5, 10), QColor(204, 204, 204));
    paintRect(unlit, QRect(5, 0, 5, 10), Qt::black);

    const auto emission = LS::differenceImage(lit, unlit);
    ASSERT_TRUE(emission);
    EXPECT_NEAR(emission->floor, 0.2, 1e-12);
    // (0.8 − 0.2) / (1 − 0.2) = 0.75 → 191.25 → 191.
    EXPECT_EQ(pixelAt(emission->picture, 7, 4), (Rgba{191, 191, 191, 191}));
    EXPECT_EQ(pixelAt(emission->picture, 2, 4), (Rgba{0, 0, 0, 0}));
}

TEST(LightStrengthDifference, AlphaCoversEveryChannelAndTheFloorNeverDividesByZero)
{
    // Unlit white where lit is black drives the noise to 1; nothing can then rise above it.
    const auto saturated = LS::differenceImage(canvas(4, 4, Qt::black), canvas(4, 4, Qt::white));
    ASSERT_TRUE(saturated);
    EXPECT_DOUBLE_EQ(saturated->floor, 1.0);
    EXPECT_EQ(pixelAt(saturated->picture, 0, 0), (Rgba{0, 0, 0, 0}));

    const auto coloured = LS::differenceImage(canvas(2, 2, QColor(255, 128, 0)),
                                              canvas(2, 2, Qt::black));
    ASSERT_TRUE(coloured);
    const Rgba p = pixelAt(coloured->picture, 0, 0);
    EXPECT_EQ(p.alpha, 255);
    EXPECT_GT(p.green, 0);
    EXPECT_LE(p.green, p.alpha);

    EXPECT_FALSE(LS::differenceImage(canvas(4, 4), canvas(5, 4)));
    EXPECT_FALSE(LS::differenceImage(QImage(), QImage()));
}

// ---- lit picture, bloom and source --------------------------------------------------------

TEST(LightStrengthAddingEmission, AddsTheEmissionStretchedOverTheBase)
{
    QImage base = canvas(8, 8, QColor(100, 50, 0));
    paintRect(base, QRect(0, 0, 8, 4), QColor(200, 50, 0));
    // 4 × 4, premultiplied (100, 100, 100, 100): stretched over the whole 8 × 8 base.
    const QImage emission = canvas(4, 4, QColor(255, 255, 255, 100));

    const QImage lit = LS::addingEmission(emission, base);
    ASSERT_EQ(lit.size(), QSize(8, 8));
    for (int x : {0, 3, 7}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(pixelAt(lit, x, 6), (Rgba{200, 150, 100, 255}));
        EXPECT_EQ(pixelAt(lit, x, 1), (Rgba{255, 150, 100, 255})) << "sums cap at 255";
    }

    EXPECT_TRUE(LS::addingEmission(QImage(), base).isNull());
    EXPECT_TRUE(LS::addingEmission(emission, QImage()).isNull());
}

struct DarkCase
{
    const char *name;
    QImage emission;
};

TEST(LightStrengthBloomAndSource, ABlackOrEmptyEmissionHasNeither)
{
    const DarkCase cases[] = {
        {"opaque black", canvas(16, 16, Qt::black)},
        {"transparent", canvas(16, 16)},
        {"null", QImage()},
    };
    for (const DarkCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(LS::bloomImage(c.emission).isNull());
        EXPECT_FALSE(LS::sourceRect(c.emission));
    }
}

TEST(LightStrengthBloomAndSource, AWideBloomMadeSmallMatchesTheFullSizeBlur)
{
    // 1000 × 600: sigma 12, made at a quarter of the size. Only bright patches, so the whole
    // emission passes the threshold and the full-size blur of it is what the bloom stands for.
    // (Light lying on the picture's very edge fades a little later there: up to 11 levels.)
    QImage emission = canvas(1000, 600);
    paintRect(emission, QRect(400, 250, 120, 90), QColor(255, 220, 120));
    paintRect(emission, QRect(24, 24, 40, 40), Qt::white);
    paintRect(emission, QRect(700, 100, 6, 300), Qt::white);
    const QImage bloom = LS::bloomImage(emission);
    ASSERT_EQ(bloom.size(), emission.size());
    ASSERT_EQ(bloom.format(), QImage::Format_RGBA8888_Premultiplied);
    const QImage full = GaussianBlur::blurred(emission, 12);
    int most = 0;
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x) {
            const Rgba a = pixelAt(bloom, x, y);
            const Rgba b = pixelAt(full, x, y);
            const int d = std::max({std::abs(a.red - b.red), std::abs(a.green - b.green),
                                    std::abs(a.blue - b.blue), std::abs(a.alpha - b.alpha)});
            most = std::max(most, d);
        }
    }
    EXPECT_LE(most, 3);
}

TEST(LightStrengthBloomAndSource, SourceIsTheBoxOfPixelsAtLeastHalfThePeak)
{
    QImage emission = canvas(100, 50);
    paintRect(emission, QRect(60, 10, 10, 5), Qt::white);
    paintRect(emission, QRect(58, 12, 1, 1), QColor(128, 128, 128)); // luma ≥ 0.5: widens
    paintRect(emission, QRect(5, 40, 3, 3), QColor(120, 120, 120));  // luma < 0.5: ignored

    const auto rect = LS::sourceRect(emission);
    ASSERT_TRUE(rect);
    EXPECT_DOUBLE_EQ(rect->x(), 0.58);
    EXPECT_DOUBLE_EQ(rect->y(), 0.2);
    EXPECT_DOUBLE_EQ(rect->width(), 0.12);
    EXPECT_DOUBLE_EQ(rect->height(), 0.1);
}

TEST(LightStrengthBloomAndSource, BloomSpreadsTheBrightPartsAndFadesAtTheEdge)
{
    // 100 × 100: sigma 1.2. A white patch in the middle, a dim one under 0.6 × peak, and a
    // white patch in the top-left corner.
    QImage emission = canvas(100, 100);
    paintRect(emission, QRect(45, 45, 10, 10), Qt::white);
    paintRect(emission, QRect(10, 80, 10, 10), QColor(140, 140, 140));
    paintRect(emission, QRect(0, 0, 10, 10), Qt::white);

    const QImage bloom = LS::bloomImage(emission);
    ASSERT_EQ(bloom.size(), QSize(100, 100));

    EXPECT_GT(pixelAt(bloom, 50, 50).alpha, 250) << "the middle of the patch stays bright";
    EXPECT_GT(pixelAt(bloom, 43, 50).alpha, 0) << "light spreads beyond the patch";
    EXPECT_EQ(pixelAt(bloom, 43, 50), pixelAt(bloom, 56, 50)) << "evenly on both sides";
    EXPECT_EQ(pixelAt(bloom, 50, 43), pixelAt(bloom, 50, 56));
    EXPECT_EQ(pixelAt(bloom, 35, 50).alpha, 0) << "but not far";
    EXPECT_EQ(pixelAt(bloom, 15, 85), (Rgba{0, 0, 0, 0})) << "dim light is no bloom";

    // Outside the picture is transparent, so the corner keeps less than half its light.
    const int corner = pixelAt(bloom, 0, 0).alpha;
    EXPECT_GT(corner, 60);
    EXPECT_LT(corner, 160);

    // The blur moves light without adding or losing any away from the edges.
    long total = 0;
    for (int y = 30; y < 70; ++y) {
        for (int x = 30; x < 70; ++x) {
            const Rgba p = pixelAt(bloom, x, y);
            EXPECT_LE(p.red, p.alpha);
            total += p.alpha;
        }
    }
    EXPECT_NEAR(double(total), 100.0 * 255, 0.01 * 100 * 255);
}

TEST(LightStrengthBloomAndSource, SurvivesTinyAndLongThinPictures)
{
    for (const QSize size : {QSize(1, 1), QSize(1, 4000), QSize(4000, 1)}) {
        SCOPED_TRACE(size.width());
        const QImage emission = canvas(size.width(), size.height(), Qt::white);
        EXPECT_EQ(LS::bloomImage(emission).size(), size);
        const auto rect = LS::sourceRect(emission);
        ASSERT_TRUE(rect);
        EXPECT_EQ(*rect, QRectF(0, 0, 1, 1));
        EXPECT_TRUE(LS::compareRenderings(emission, emission));
        EXPECT_TRUE(LS::differenceImage(emission, emission));
    }
}

} // namespace
} // namespace brivel
