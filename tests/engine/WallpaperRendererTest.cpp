// SPDX-License-Identifier: MIT
#include "wallpaper/WallpaperRenderer.h"

#include "foundation/SplitMix64.h"

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>
#include <string>
#include <vector>

namespace brivel {
namespace {

constexpr double kRendererNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRendererInfinity = std::numeric_limits<double>::infinity();

const ThemeColor kRenderRed(1, 0, 0);
const ThemeColor kRenderBlue(0, 0, 1);
const ThemeColor kRenderGreen(0, 1, 0);
const ThemeColor kRenderWhite(1, 1, 1);
const ThemeColor kRenderBlack(0, 0, 0);

ThemeWallpaper rendererTestWallpaper(WallpaperKind kind, QList<ThemeColor> colors,
                                     WallpaperPattern pattern = WallpaperPattern::None)
{
    ThemeWallpaper wallpaper;
    wallpaper.kind = kind;
    wallpaper.colors = std::move(colors);
    wallpaper.pattern = pattern;
    wallpaper.patternColor = kRenderWhite;
    return wallpaper;
}

QByteArray renderedWallpaperBytes(const QImage &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
}

// Straight (not premultiplied) components, so a translucent colour compares with its own value.
void expectWallpaperPixelNear(const QImage &image, QPoint at, const QColor &want, int tolerance = 2)
{
    const QColor got = image.pixelColor(at);
    SCOPED_TRACE(testing::Message()
                 << "pixel (" << at.x() << ", " << at.y() << ") is rgba(" << got.red() << ", "
                 << got.green() << ", " << got.blue() << ", " << got.alpha() << ")");
    EXPECT_NEAR(got.red(), want.red(), tolerance);
    EXPECT_NEAR(got.green(), want.green(), tolerance);
    EXPECT_NEAR(got.blue(), want.blue(), tolerance);
    EXPECT_NEAR(got.alpha(), want.alpha(), tolerance);
}

QColor wallpaperTestQColor(const ThemeColor &color)
{
    return QColor::fromRgbF(float(color.red()), float(color.green()), float(color.blue()),
                            float(color.alpha()));
}

// ---- whether there is a picture at all -----------------------------------------------------

struct RenderImageCase
{
    const char *name;
    ThemeWallpaper wallpaper;
    int width;
    int height;
    double scale;
    bool wantImage;
};

ThemeWallpaper keepCurrentWallpaperWith(void (*adjust)(ThemeWallpaper &))
{
    ThemeWallpaper wallpaper = rendererTestWallpaper(WallpaperKind::KeepCurrent, {kRenderRed});
    adjust(wallpaper);
    return wallpaper;
}

class WallpaperRendererImage : public ::testing::TestWithParam<RenderImageCase>
{};

TEST_P(WallpaperRendererImage, GivesAPictureOnlyWhenThereIsSomethingToDraw)
{
    const RenderImageCase &c = GetParam();
    const std::optional<QImage> image = WallpaperRenderer().render(c.wallpaper, c.width, c.height,
                                                                   c.scale);
    ASSERT_EQ(image.has_value(), c.wantImage);
    if (image) {
        EXPECT_EQ(image->size(), QSize(c.width, c.height));
        EXPECT_EQ(image->format(), QImage::Format_RGBA8888_Premultiplied);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WallpaperRendererImage,
    ::testing::Values(
        RenderImageCase{"keep_current_bare", keepCurrentWallpaperWith([](ThemeWallpaper &) {}), 64,
                        48, 1, false},
        RenderImageCase{"keep_current_nan_extras", keepCurrentWallpaperWith([](ThemeWallpaper &w) {
                            w.tintOpacity = kRendererNaN;
                            w.vignette = kRendererNaN;
                            w.grain = kRendererNaN;
                        }),
                        64, 48, 1, false},
        RenderImageCase{"keep_current_grain",
                        keepCurrentWallpaperWith([](ThemeWallpaper &w) { w.grain = 0.2; }), 64, 48,
                        1, true},
        RenderImageCase{"keep_current_tint",
                        keepCurrentWallpaperWith([](ThemeWallpaper &w) { w.tintOpacity = 0.3; }),
                        64, 48, 1, true},
        RenderImageCase{"keep_current_vignette",
                        keepCurrentWallpaperWith([](ThemeWallpaper &w) { w.vignette = 0.5; }), 64,
                        48, 1, true},
        RenderImageCase{"keep_current_pattern", keepCurrentWallpaperWith([](ThemeWallpaper &w) {
                            w.pattern = WallpaperPattern::Dots;
                        }),
                        64, 48, 1, true},
        RenderImageCase{"keep_current_grain_width_0",
                        keepCurrentWallpaperWith([](ThemeWallpaper &w) { w.grain = 0.2; }), 0, 48,
                        1, false},
        RenderImageCase{"solid_width_0", rendererTestWallpaper(WallpaperKind::Solid, {kRenderRed}),
                        0, 48, 1, false},
        RenderImageCase{"solid_height_negative",
                        rendererTestWallpaper(WallpaperKind::Solid, {kRenderRed}), 64, -1, 1,
                        false},
        RenderImageCase{"solid_one_pixel",
                        rendererTestWallpaper(WallpaperKind::Solid, {kRenderRed}), 1, 1, 2, true},
        RenderImageCase{"scale_nan", rendererTestWallpaper(WallpaperKind::Solid, {kRenderRed}), 64,
                        48, kRendererNaN, false},
        RenderImageCase{"scale_infinite", rendererTestWallpaper(WallpaperKind::Solid, {kRenderRed}),
                        64, 48, kRendererInfinity, false},
        RenderImageCase{"scale_0", rendererTestWallpaper(WallpaperKind::Solid, {kRenderRed}), 64,
                        48, 0, false},
        RenderImageCase{"scale_negative", rendererTestWallpaper(WallpaperKind::Solid, {kRenderRed}),
                        64, 48, -1, false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- reproducible randomness -----------------------------------------------------------------

TEST(WallpaperRenderer, RandomElementsAreTheSameOnEveryRenderAndThread)
{
    const WallpaperPattern patterns[] = {WallpaperPattern::Stars, WallpaperPattern::Noise,
                                         WallpaperPattern::PixelGrid};
    for (const WallpaperPattern pattern : patterns) {
        SCOPED_TRACE(static_cast<int>(pattern));
        ThemeWallpaper wallpaper = rendererTestWallpaper(WallpaperKind::Pattern, {kRenderBlue},
                                                         pattern);
        wallpaper.patternScale = 0.5;
        wallpaper.grain = 0.3;
        const WallpaperRenderer renderer;
        const std::optional<QImage> first = renderer.render(wallpaper, 301, 203, 1.4731);
        ASSERT_TRUE(first);
        // Several renders at once must not share a generator: each matches the first.
        std::vector<std::future<std::optional<QImage>>> others;
        for (int i = 0; i < 4; ++i)
            others.push_back(std::async(std::launch::async, [&] {
                return WallpaperRenderer().render(wallpaper, 301, 203, 1.4731);
            }));
        for (auto &other : others) {
            const std::optional<QImage> again = other.get();
            ASSERT_TRUE(again);
            EXPECT_EQ(renderedWallpaperBytes(*again), renderedWallpaperBytes(*first));
        }
    }
}

// The grain alone over the user's own wallpaper: grey levels from the seeded generator at the
// grain's strength, one 128-point tile repeated, each tile pixel a crisp block at scale 2.
TEST(WallpaperRenderer, GrainAloneIsASeededTileOfGreyOver128Points)
{
    ThemeWallpaper wallpaper = rendererTestWallpaper(WallpaperKind::KeepCurrent, {});
    wallpaper.grain = 0.2;
    const std::optional<QImage> image = WallpaperRenderer().render(wallpaper, 600, 300, 2);
    ASSERT_TRUE(image);

    SplitMix64 random(WallpaperRenderer::kSeed);
    for (int x = 0; x < 40; ++x) {
        const int grey = int(255 * random.uniform(0, 1));
        const QRgb premultiplied = image->pixel(2 * x, 0);
        EXPECT_NEAR(qAlpha(premultiplied), 51, 1);
        EXPECT_NEAR(qRed(premultiplied), grey * 0.2, 1.5) << "tile pixel " << x;
        EXPECT_EQ(qRed(premultiplied), qGreen(premultiplied));
        EXPECT_EQ(qRed(premultiplied), qBlue(premultiplied));
    }
    for (const QPoint at : {QPoint(10, 20), QPoint(77, 3), QPoint(255, 43), QPoint(0, 41)}) {
        const QRgb pixel = image->pixel(at);
        EXPECT_EQ(image->pixel(at + QPoint(256, 0)), pixel);
        EXPECT_EQ(image->pixel(at + QPoint(0, 256)), pixel);
        const QPoint blockCorner(at.x() & ~1, at.y() & ~1);
        EXPECT_EQ(image->pixel(blockCorner + QPoint(1, 1)), image->pixel(blockCorner));
    }
}

// ---- backgrounds -----------------------------------------------------------------------------

struct MeshCornerCase
{
    const char *name;
    QList<ThemeColor> colors;
    ThemeColor topLeft, topRight, bottomRight, bottomLeft;
};

class WallpaperRendererMesh : public ::testing::TestWithParam<MeshCornerCase>
{};

TEST_P(WallpaperRendererMesh, TakesTheCornersFromTheColoursInTurn)
{
    const MeshCornerCase &c = GetParam();
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        const std::optional<QImage> image = WallpaperRenderer().render(
            rendererTestWallpaper(WallpaperKind::MeshGradient, c.colors), 240, 160, scale);
        ASSERT_TRUE(image);
        expectWallpaperPixelNear(*image, {0, 0}, wallpaperTestQColor(c.topLeft), 3);
        expectWallpaperPixelNear(*image, {239, 0}, wallpaperTestQColor(c.topRight), 3);
        expectWallpaperPixelNear(*image, {239, 159}, wallpaperTestQColor(c.bottomRight), 3);
        expectWallpaperPixelNear(*image, {0, 159}, wallpaperTestQColor(c.bottomLeft), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WallpaperRendererMesh,
    ::testing::Values(
        MeshCornerCase{
            "two", {kRenderRed, kRenderBlue}, kRenderRed, kRenderBlue, kRenderRed, kRenderBlue},
        MeshCornerCase{"three",
                       {kRenderRed, kRenderBlue, kRenderGreen},
                       kRenderRed,
                       kRenderBlue,
                       kRenderGreen,
                       kRenderRed},
        MeshCornerCase{"four",
                       {kRenderRed, kRenderBlue, kRenderGreen, kRenderWhite},
                       kRenderRed,
                       kRenderBlue,
                       kRenderGreen,
                       kRenderWhite},
        // The mesh is opaque whatever the corners' alpha.
        MeshCornerCase{"translucent_made_opaque",
                       {ThemeColor(1, 0, 0, 0.2), kRenderBlue},
                       kRenderRed,
                       kRenderBlue,
                       kRenderRed,
                       kRenderBlue}),
    [](const auto &info) { return std::string(info.param.name); });

struct GradientAngleCase
{
    const char *name;
    double angle;
    QPoint firstColourAt;
    QPoint lastColourAt;
};

class WallpaperRendererAngle : public ::testing::TestWithParam<GradientAngleCase>
{};

TEST_P(WallpaperRendererAngle, RunsFromTheFirstColourToTheLast)
{
    const GradientAngleCase &c = GetParam();
    ThemeWallpaper wallpaper = rendererTestWallpaper(WallpaperKind::LinearGradient,
                                                     {kRenderRed, kRenderGreen, kRenderBlue});
    wallpaper.angle = c.angle;
    const std::optional<QImage> image = WallpaperRenderer().render(wallpaper, 300, 200, 2);
    ASSERT_TRUE(image);
    expectWallpaperPixelNear(*image, c.firstColourAt, Qt::red, 6);
    expectWallpaperPixelNear(*image, c.lastColourAt, Qt::blue, 6);
    expectWallpaperPixelNear(*image, {150, 100}, Qt::green, 6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WallpaperRendererAngle,
    ::testing::Values(GradientAngleCase{"top_to_bottom", 0, {150, 0}, {150, 199}},
                      GradientAngleCase{"left_to_right", 90, {0, 100}, {299, 100}},
                      GradientAngleCase{"bottom_to_top", 180, {150, 199}, {150, 0}},
                      GradientAngleCase{"right_to_left", 270, {299, 100}, {0, 100}},
                      // The line's half length reaches the corners, not just the edges.
                      GradientAngleCase{"corner_to_corner", 45, {0, 0}, {299, 199}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WallpaperRenderer, RadialGradientRunsFromTheCentreToTheCorners)
{
    const std::optional<QImage> image = WallpaperRenderer().render(
        rendererTestWallpaper(WallpaperKind::RadialGradient, {kRenderRed, kRenderBlue}), 300, 200,
        1);
    ASSERT_TRUE(image);
    expectWallpaperPixelNear(*image, {150, 100}, Qt::red, 4);
    expectWallpaperPixelNear(*image, {0, 0}, Qt::blue, 4);
    expectWallpaperPixelNear(*image, {299, 199}, Qt::blue, 4);
}

TEST(WallpaperRenderer, OneColourIsAFlatFillWithItsAlpha)
{
    const ThemeColor teal(0.1, 0.6, 0.5, 0.6);
    for (const WallpaperKind kind :
         {WallpaperKind::LinearGradient, WallpaperKind::RadialGradient, WallpaperKind::Solid}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ThemeWallpaper wallpaper = rendererTestWallpaper(kind, {teal});
        wallpaper.angle = 30;
        const std::optional<QImage> image = WallpaperRenderer().render(wallpaper, 90, 60, 1.5);
        ASSERT_TRUE(image);
        for (const QPoint at : {QPoint(0, 0), QPoint(45, 30), QPoint(89, 59), QPoint(10, 50)})
            expectWallpaperPixelNear(*image, at, wallpaperTestQColor(teal), 3);
    }
}

TEST(WallpaperRenderer, NoColoursDrawOpaqueBlack)
{
    for (const WallpaperKind kind :
         {WallpaperKind::Solid, WallpaperKind::Pattern, WallpaperKind::LinearGradient,
          WallpaperKind::RadialGradient, WallpaperKind::MeshGradient}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const std::optional<QImage> image = WallpaperRenderer().render(
            rendererTestWallpaper(kind, {}), 80, 50, 1);
        ASSERT_TRUE(image);
        for (const QPoint at : {QPoint(0, 0), QPoint(40, 25), QPoint(79, 49)})
            EXPECT_EQ(image->pixel(at), qRgba(0, 0, 0, 255));
    }
}

// ---- pattern ---------------------------------------------------------------------------------

struct PatternSpacingCase
{
    const char *name;
    WallpaperKind kind;
    double patternScale;
    double scale;
    QList<QPoint> patternAt;
    QList<QPoint> backgroundAt;
};

class WallpaperRendererSpacing : public ::testing::TestWithParam<PatternSpacingCase>
{};

// A white checker on black: the squares show where the spacing puts them.
TEST_P(WallpaperRendererSpacing, PlacesTheCheckerSquares)
{
    const PatternSpacingCase &c = GetParam();
    ThemeWallpaper wallpaper = rendererTestWallpaper(c.kind, {kRenderBlack},
                                                     WallpaperPattern::Checker);
    wallpaper.patternScale = c.patternScale;
    const std::optional<QImage> image = WallpaperRenderer().render(wallpaper, 120, 80, c.scale);
    ASSERT_TRUE(image);
    const QColor background = c.kind == WallpaperKind::KeepCurrent ? QColor(Qt::transparent)
                                                                   : QColor(Qt::black);
    for (const QPoint &at : c.patternAt)
        expectWallpaperPixelNear(*image, at, Qt::white, 0);
    for (const QPoint &at : c.backgroundAt)
        expectWallpaperPixelNear(*image, at, background, 0);
}

const QList<QPoint> kFourPointCheckerSquares{{1, 1}, {9, 1}, {5, 5}, {1, 9}};
const QList<QPoint> kFourPointCheckerGaps{{5, 1}, {1, 5}, {9, 5}, {13, 1}};

INSTANTIATE_TEST_SUITE_P(
    Cases, WallpaperRendererSpacing,
    ::testing::Values(
        PatternSpacingCase{"base_28",
                           WallpaperKind::Pattern,
                           1,
                           1,
                           {{1, 1}, {27, 27}, {29, 29}},
                           {{29, 1}, {1, 29}}},
        PatternSpacingCase{"scale_0_is_4", WallpaperKind::Pattern, 0, 1, kFourPointCheckerSquares,
                           kFourPointCheckerGaps},
        PatternSpacingCase{"negative_is_4", WallpaperKind::Pattern, -1, 1, kFourPointCheckerSquares,
                           kFourPointCheckerGaps},
        PatternSpacingCase{"minus_infinity_is_4", WallpaperKind::Pattern, -kRendererInfinity, 1,
                           kFourPointCheckerSquares, kFourPointCheckerGaps},
        PatternSpacingCase{"below_4_is_4", WallpaperKind::Pattern, 0.1, 1, kFourPointCheckerSquares,
                           kFourPointCheckerGaps},
        // Spacing is in points: 4 points are 8 pixels at scale 2.
        PatternSpacingCase{"points_at_scale_2",
                           WallpaperKind::Pattern,
                           0,
                           2,
                           {{1, 1}, {7, 7}, {17, 1}},
                           {{9, 1}, {1, 9}}},
        // The pattern is drawn over the user's own wallpaper too, which stays clear between.
        PatternSpacingCase{"over_keep_current", WallpaperKind::KeepCurrent, 0, 1,
                           kFourPointCheckerSquares, kFourPointCheckerGaps}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WallpaperRenderer, EveryPatternShows)
{
    const WallpaperPattern patterns[] = {WallpaperPattern::Dots,     WallpaperPattern::Grid,
                                         WallpaperPattern::Stripes,  WallpaperPattern::Stars,
                                         WallpaperPattern::Noise,    WallpaperPattern::Waves,
                                         WallpaperPattern::PixelGrid};
    for (const WallpaperPattern pattern : patterns) {
        SCOPED_TRACE(static_cast<int>(pattern));
        const std::optional<QImage> image = WallpaperRenderer().render(
            rendererTestWallpaper(WallpaperKind::Pattern, {kRenderBlack}, pattern), 200, 120, 1);
        ASSERT_TRUE(image);
        int lit = 0;
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                lit += qRed(image->pixel(x, y)) > 0 ? 1 : 0;
        EXPECT_GT(lit, 10);
    }
}

// ---- tint, vignette, values out of range -------------------------------------------------------

TEST(WallpaperRenderer, TintIgnoresItsOwnAlpha)
{
    ThemeWallpaper wallpaper = rendererTestWallpaper(WallpaperKind::Solid, {kRenderBlack});
    wallpaper.tintColor = ThemeColor(1, 1, 1, 0);
    wallpaper.tintOpacity = 0.5;
    const std::optional<QImage> image = WallpaperRenderer().render(wallpaper, 40, 30, 1);
    ASSERT_TRUE(image);
    expectWallpaperPixelNear(*image, {20, 15}, QColor(128, 128, 128), 1);
}

TEST(WallpaperRenderer, VignetteDarkensTheCornersAndLeavesTheMiddle)
{
    ThemeWallpaper wallpaper = rendererTestWallpaper(WallpaperKind::Solid, {kRenderWhite});
    wallpaper.vignette = 1;
    const std::optional<QImage> image = WallpaperRenderer().render(wallpaper, 400, 200, 2);
    ASSERT_TRUE(image);
    // Inside 0.35 of the half-diagonal nothing changes.
    expectWallpaperPixelNear(*image, {200, 100}, Qt::white, 0);
    expectWallpaperPixelNear(*image, {200 + 70, 100}, Qt::white, 0);
    // Beyond the half-diagonal: white under black at 0.85.
    expectWallpaperPixelNear(*image, {0, 0}, QColor(38, 38, 38), 3);
    expectWallpaperPixelNear(*image, {399, 199}, QColor(38, 38, 38), 3);
}

struct RenderNonFiniteCase
{
    const char *name;
    ThemeWallpaper wallpaper;
    double scale;
    QColor want; // every sampled pixel
};

ThemeWallpaper redWallpaperWith(WallpaperKind kind, WallpaperPattern pattern,
                                void (*adjust)(ThemeWallpaper &))
{
    ThemeWallpaper wallpaper = rendererTestWallpaper(kind, {kRenderRed}, pattern);
    adjust(wallpaper);
    return wallpaper;
}

class WallpaperRendererNonFinite : public ::testing::TestWithParam<RenderNonFiniteCase>
{};

// A value that is not a number skips its own step, never the picture, and never hangs.
TEST_P(WallpaperRendererNonFinite, SkipsTheStepItBelongsTo)
{
    const RenderNonFiniteCase &c = GetParam();
    const std::optional<QImage> image = WallpaperRenderer().render(c.wallpaper, 16, 12, c.scale);
    ASSERT_TRUE(image);
    for (const QPoint at : {QPoint(3, 5), QPoint(8, 6), QPoint(12, 2)})
        expectWallpaperPixelNear(*image, at, c.want, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WallpaperRendererNonFinite,
    ::testing::Values(
        RenderNonFiniteCase{"angle_nan_skips_the_gradient",
                            redWallpaperWith(WallpaperKind::LinearGradient, WallpaperPattern::None,
                                             [](ThemeWallpaper &w) { w.angle = kRendererNaN; }),
                            1, Qt::transparent},
        RenderNonFiniteCase{
            "angle_infinite_skips_the_gradient",
            redWallpaperWith(WallpaperKind::LinearGradient, WallpaperPattern::None,
                             [](ThemeWallpaper &w) { w.angle = kRendererInfinity; }),
            1, Qt::transparent},
        RenderNonFiniteCase{
            "pattern_scale_nan_skips_the_pattern",
            redWallpaperWith(WallpaperKind::Pattern, WallpaperPattern::Checker,
                             [](ThemeWallpaper &w) { w.patternScale = kRendererNaN; }),
            1, Qt::red},
        RenderNonFiniteCase{
            "pattern_scale_infinite_skips_the_pattern",
            redWallpaperWith(WallpaperKind::Pattern, WallpaperPattern::Grid,
                             [](ThemeWallpaper &w) { w.patternScale = kRendererInfinity; }),
            1, Qt::red},
        RenderNonFiniteCase{"extras_nan_are_off",
                            redWallpaperWith(WallpaperKind::Solid, WallpaperPattern::None,
                                             [](ThemeWallpaper &w) {
                                                 w.tintOpacity = kRendererNaN;
                                                 w.vignette = kRendererNaN;
                                                 w.grain = kRendererNaN;
                                             }),
                            1, Qt::red},
        // So small a scale makes the area's point size overflow: no count of stars or specks.
        RenderNonFiniteCase{"star_count_overflow_draws_none",
                            redWallpaperWith(WallpaperKind::Pattern, WallpaperPattern::Stars,
                                             [](ThemeWallpaper &) {}),
                            1e-300, Qt::red},
        RenderNonFiniteCase{"speck_count_overflow_draws_none",
                            redWallpaperWith(WallpaperKind::Pattern, WallpaperPattern::Noise,
                                             [](ThemeWallpaper &) {}),
                            1e-300, Qt::red}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brivel
