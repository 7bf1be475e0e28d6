// SPDX-License-Identifier: MIT
#include "foundation/DampedSpring.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace brivel {
namespace {

const QDateTime kSpringStart = QDateTime::fromMSecsSinceEpoch(1000000, Qt::UTC);

QDateTime springAt(int msecs)
{
    return kSpringStart.addMSecs(msecs);
}

TEST(DampedSpringTest, ReachesItsTargetWithASmallOvershootAndThenRests)
{
    DampedSpring spring(0);
    spring.retarget(100, {0.5, 0.85}, kSpringStart);
    EXPECT_DOUBLE_EQ(spring.value(kSpringStart), 0);
    EXPECT_FALSE(spring.isSettled(kSpringStart));

    double peak = 0;
    double previous = 0;
    bool rising = true;
    for (int ms = 10; ms <= 400; ms += 10) {
        const double value = spring.value(springAt(ms));
        peak = std::max(peak, value);
        if (value < previous - 1e-9)
            rising = false;
        previous = value;
    }
    EXPECT_TRUE(rising);
    // Damping 0.85 overshoots by e^(−πζ/√(1−ζ²)), about 0.63 %.
    for (int ms = 400; ms <= 1500; ms += 10)
        peak = std::max(peak, spring.value(springAt(ms)));
    EXPECT_NEAR(peak, 100 + 100 * std::exp(-M_PI * 0.85 / std::sqrt(1 - 0.85 * 0.85)), 0.05);
    EXPECT_TRUE(spring.isSettled(springAt(2000)));
    EXPECT_EQ(spring.value(springAt(2000)), 100);
    EXPECT_EQ(spring.velocity(springAt(2000)), 0);
}

TEST(DampedSpringTest, AFasterResponseArrivesSooner)
{
    DampedSpring slow(0);
    DampedSpring fast(0);
    slow.retarget(1, {0.5, 0.85}, kSpringStart);
    fast.retarget(1, {0.22, 0.85}, kSpringStart);
    EXPECT_GT(fast.value(springAt(100)), slow.value(springAt(100)));
    EXPECT_TRUE(fast.isSettled(springAt(700)));
    EXPECT_FALSE(slow.isSettled(springAt(700)));
}

TEST(DampedSpringTest, RetargetingMidwayKeepsValueAndVelocity)
{
    DampedSpring spring(0);
    spring.retarget(100, {0.5, 0.85}, kSpringStart);
    const QDateTime midway = springAt(120);
    const double value = spring.value(midway);
    const double velocity = spring.velocity(midway);
    spring.retarget(-50, {0.5, 0.85}, midway);
    EXPECT_NEAR(spring.value(midway), value, 1e-9);
    EXPECT_NEAR(spring.velocity(midway), velocity, 1e-6);
    EXPECT_NEAR(spring.value(springAt(3000)), -50, 1e-9);
}

TEST(DampedSpringTest, AShiftMovesTheValueAndKeepsTheVelocity)
{
    DampedSpring spring(0);
    spring.retarget(100, {0.5, 0.85}, kSpringStart);
    const QDateTime midway = springAt(100);
    const double value = spring.value(midway);
    const double velocity = spring.velocity(midway);
    spring.shift(-30, midway);
    EXPECT_NEAR(spring.value(midway), value - 30, 1e-9);
    EXPECT_NEAR(spring.velocity(midway), velocity, 1e-6);
    EXPECT_EQ(spring.target(), 100);
    EXPECT_EQ(spring.value(springAt(3000)), 100);
}

TEST(DampedSpringTest, CriticalDampingNeverOvershootsAndAJumpRestsAtOnce)
{
    DampedSpring spring(10);
    spring.retarget(0, {0.3, 1}, kSpringStart);
    for (int ms = 0; ms <= 2000; ms += 5)
        EXPECT_GE(spring.value(springAt(ms)), 0);
    spring.jump(42);
    EXPECT_TRUE(spring.isSettled(springAt(1)));
    EXPECT_EQ(spring.value(springAt(1)), 42);
}

TEST(DampedSpringTest, WhatStaysWithinATolerancePromisesNoLaterExcursionAndComesBeforeRest)
{
    // The Dock's show spring and the row's, underdamped, and a critically damped one.
    struct Case
    {
        DampedSpring::Parameters parameters;
        double from;
        double target;
    };
    for (const Case &c :
         {Case{{0.22, 0.85}, 0, 1}, Case{{0.5, 0.85}, 40, 0}, Case{{0.3, 1}, 0, 1}}) {
        SCOPED_TRACE(c.parameters.response);
        DampedSpring spring(c.from);
        spring.retarget(c.target, c.parameters, kSpringStart);
        constexpr double tolerance = 0.002;
        int within = -1;
        int settled = -1;
        for (int ms = 0; ms <= 3000; ++ms) {
            const QDateTime now = springAt(ms);
            if (within < 0 && spring.staysWithin(tolerance, now))
                within = ms;
            if (settled < 0 && spring.isSettled(now))
                settled = ms;
            if (within >= 0) {
                EXPECT_LT(std::abs(spring.value(now) - c.target), tolerance) << ms;
            }
        }
        ASSERT_GE(within, 0);
        EXPECT_LT(within, settled);
    }
}

} // namespace
} // namespace brivel
