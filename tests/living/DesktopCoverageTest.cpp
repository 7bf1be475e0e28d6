// SPDX-License-Identifier: MIT
#include "living/DesktopCoverage.h"

#include "living/LivingWallpaperLayer.h"
#include "platform/windowlist/FakeWindowListSource.h"
#include "platform/workspace/FakeWorkspaceEvents.h"

#include "LivingLoopOnDisk.h"
#include "support/TestHome.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace brivel::test {
namespace {

QVariantMap ordinaryWindow(const QRectF &bounds)
{
    return WindowListReading::windowEntry(bounds, 0);
}

struct CoverageCase
{
    const char *name;
    QList<QVariantMap> windows;
    double want;
};

class DesktopCoverageFraction : public ::testing::TestWithParam<CoverageCase>
{};

TEST_P(DesktopCoverageFraction, IsTheShareOfTheDisplayUnderTheUnionOfOrdinaryWindows)
{
    const QRectF display(0, 0, 1000, 500);
    EXPECT_NEAR(DesktopCoverage::coveredFraction(GetParam().windows, display), GetParam().want,
                1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DesktopCoverageFraction,
    ::testing::Values(
        CoverageCase{"none", {}, 0},
        CoverageCase{"full_screen", {ordinaryWindow({0, 0, 1000, 500})}, 1},
        CoverageCase{"larger_than_the_display", {ordinaryWindow({-50, -50, 1100, 600})}, 1},
        CoverageCase{"half", {ordinaryWindow({0, 0, 500, 500})}, 0.5},
        // Two windows overlapping by a quarter of each: the overlap counts once.
        CoverageCase{"overlapping",
                     {ordinaryWindow({0, 0, 500, 500}), ordinaryWindow({250, 0, 500, 500})},
                     0.75},
        CoverageCase{"one_inside_another",
                     {ordinaryWindow({0, 0, 1000, 500}), ordinaryWindow({100, 100, 200, 200})},
                     1},
        CoverageCase{"side_by_side_filling_it",
                     {ordinaryWindow({0, 0, 500, 250}), ordinaryWindow({500, 0, 500, 250}),
                      ordinaryWindow({0, 250, 1000, 250})},
                     1},
        CoverageCase{"crossing",
                     {ordinaryWindow({0, 200, 1000, 100}), ordinaryWindow({450, 0, 100, 500})},
                     (100'000.0 + 50'000.0 - 10'000.0) / 500'000.0},
        // The half on the next display hides nothing of this one.
        CoverageCase{"half_on_another_display", {ordinaryWindow({500, 0, 1000, 500})}, 0.5},
        CoverageCase{"on_another_display_only", {ordinaryWindow({1000, 0, 1920, 1080})}, 0},
        // Panels, docks, menus and windows faded out completely hide no part that counts.
        CoverageCase{"a_panel", {WindowListReading::windowEntry({0, 0, 1000, 500}, 1)}, 0},
        CoverageCase{"faded_out", {WindowListReading::windowEntry({0, 0, 1000, 500}, 0, 0.0)}, 0},
        CoverageCase{"half_transparent_still_covers",
                     {WindowListReading::windowEntry({0, 0, 1000, 500}, 0, 0.5)},
                     1},
        CoverageCase{"a_sliver", {ordinaryWindow({0, 0, 4, 500})}, 0},
        CoverageCase{"malformed", {QVariantMap{{QStringLiteral("layer"), 0}}}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DesktopCoverage, AnEmptyDisplayIsNotCovered)
{
    EXPECT_EQ(DesktopCoverage::coveredFraction({ordinaryWindow({0, 0, 100, 100})}, QRectF()), 0);
}

TEST(DesktopCoverage, ReadsTheWindowsOnlyAfterAChangeAndTellsOfABurstOnce)
{
    FakeWindowListSource windows;
    FakeWorkspaceEvents events;
    DesktopCoverage coverage(windows, events);
    QSignalSpy changes(&coverage, &DesktopCoverage::changed);
    const QRectF display(0, 0, 1000, 500);

    windows.setReading({{ordinaryWindow({0, 0, 500, 500})}, {}});
    EXPECT_EQ(coverage.coveredFraction(display), 0.5);
    EXPECT_EQ(coverage.coveredFraction(QRectF(0, 0, 500, 500)), 1);
    EXPECT_EQ(windows.readCount(), 1);

    // A window dragged across the screen reports every step.
    windows.setReading({{ordinaryWindow({0, 0, 1000, 500})}, {}});
    for (int i = 0; i < 20; ++i)
        events.change();
    EXPECT_EQ(windows.readCount(), 1);
    ASSERT_TRUE(changes.wait(2000));
    QTest::qWait(2 * DesktopCoverage::coalesceMs); // room for a second notice, which must not come
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(coverage.coveredFraction(display), 1);
    EXPECT_EQ(windows.readCount(), 2);

    // At rest nothing is read and nothing is told.
    QTest::qWait(2 * DesktopCoverage::coalesceMs); // room for a read, which must not come
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(windows.readCount(), 2);
}

// A shown world with a living loop, its displays' coverage read from a list the test sets.
class CoveredLoopTest : public ::testing::Test
{
protected:
    TestHome home;
    FakeWindowListSource windows;
    FakeWorkspaceEvents events;
    DesktopCoverage coverage{windows, events};
    LivingLoopOnDisk living{home, &coverage};
};

TEST_F(CoveredLoopTest, TheLoopRestsWhileItsDisplayIsCoveredAndComesBackAfter)
{
    LivingWallpaperLayer layer(living.controller, living.pool,
                               LivingLayout{QSizeF(1440, 900), {}, {}});
    ASSERT_TRUE(layer.isPlaying());
    const QRectF display = QGuiApplication::primaryScreen()->geometry();

    // Maximized beside a bar: most of the display, but the limit is nine tenths.
    windows.setReading({{ordinaryWindow(display.adjusted(0, 0, 0, -display.height() * 0.2))}, {}});
    events.change();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::abs(layer.coveredFraction() - 0.8) < 1e-9; }, 2000))
        << layer.coveredFraction();
    EXPECT_TRUE(layer.isPlaying());

    windows.setReading({{ordinaryWindow(display)}, {}});
    events.change();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !layer.isPlaying(); }, 2000));
    EXPECT_EQ(living.pool.playerCount(), 0);

    windows.setReading({});
    events.change();
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer.isPlaying(); }, 2000));
}

TEST_F(CoveredLoopTest, WithoutALoopTheWindowsAreNotRead)
{
    living.controller.setCurrentWorldLiving(false);
    LivingWallpaperLayer layer(living.controller, living.pool,
                               LivingLayout{QSizeF(1440, 900), {}, {}});
    events.change();
    QTest::qWait(2 * DesktopCoverage::coalesceMs); // room for a read, which must not come
    EXPECT_FALSE(layer.isPlaying());
    EXPECT_EQ(windows.readCount(), 0);
}

} // namespace
} // namespace brivel::test
