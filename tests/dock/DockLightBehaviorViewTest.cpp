// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightBehaviorView.h"
#include "dock/shelf/DockLightBehaviors.h"
#include "dock/shelf/DockLightCoordinator.h"
#include "dock/shelf/DockLightSpillView.h"
#include "platform/living/LivingSystemState.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using namespace std::chrono_literals;
using Motion = DockLightBehaviorView::Motion;
using AnimationType = DockLightBehaviorView::Animation::Type;

class DockLightBehaviorViewTest : public ::testing::Test
{
protected:
    test::FakeClock clock;
    test::FakeSleeper sleeper{&clock};
    DockLightBehaviorView view{&clock, &sleeper};

    void SetUp() override
    {
        sleeper.setHolding(true);
        view.flickerPause = [] { return 60.0; };
    }
};

TEST_F(DockLightBehaviorViewTest, KeyframeTablesAreTheFlameLoopAndTheNeonIgnition)
{
    const QList<double> flame = DockLightBehaviorView::flameValues();
    const double want[] = {0.9242, 0.9891, 0.8623, 0.9829, 0.9734, 0.8729,
                           0.8451, 0.9551, 0.8771, 0.8452, 0.9884, 0.9418};
    ASSERT_EQ(flame.size(), 13);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(flame[i], want[i], 0.00005) << i;
    EXPECT_EQ(flame.last(), flame.first());

    const QList<double> times = DockLightBehaviorView::neonKeyTimes();
    ASSERT_EQ(times.size(), 17);
    EXPECT_EQ(DockLightBehaviorView::neonValues().size(), 17);
    EXPECT_DOUBLE_EQ(times.last(), 1);
    EXPECT_DOUBLE_EQ(DockLightBehaviorView::neonValues().last(), 1);
    EXPECT_TRUE(std::is_sorted(times.cbegin(), times.cend()));
}

TEST_F(DockLightBehaviorViewTest, LowPowerModeShowsTheLightAtOnceWithoutFlicker)
{
    const Motion motion = DockLightBehaviorView::motionFor(
        LivingSystemState{.isLowPowerMode = true}, false);
    EXPECT_EQ(motion, Motion::None);
    EXPECT_EQ(DockLightBehaviorView::motionFor({}, true), Motion::Fades);
    EXPECT_EQ(DockLightBehaviorView::motionFor({}, false), Motion::Full);

    view.update(true, DockLightKind::Neon, Motion::Full);
    EXPECT_TRUE(view.isFlickering());
    view.update(true, DockLightKind::Neon, motion);
    EXPECT_FALSE(view.isFlickering());
    EXPECT_DOUBLE_EQ(view.opacity(), 1);
    view.update(false, DockLightKind::Neon, motion);
    EXPECT_DOUBLE_EQ(view.opacity(), 0);
    EXPECT_EQ(view.animation().type, AnimationType::None);
}

TEST_F(DockLightBehaviorViewTest, TheSameStateTwiceLeavesTheAnimationRunning)
{
    view.update(true, DockLightKind::Glow, Motion::Full);
    const QDateTime started = view.animation().start;
    clock.advance(1500ms);
    view.update(true, DockLightKind::Glow, Motion::Full);
    EXPECT_EQ(view.animation().type, AnimationType::Breathing);
    EXPECT_EQ(view.animation().start, started);
    EXPECT_GE(view.opacity(), 0.8);
    EXPECT_LE(view.opacity(), 1.0);
}

TEST_F(DockLightBehaviorViewTest, ALitFlameSwitchedOffFadesFromItsFlickerToZero)
{
    view.update(true, DockLightKind::Flame, Motion::Full);
    clock.advance(300ms);
    const double flickering = view.opacity();
    EXPECT_GT(flickering, 0.8);
    EXPECT_LT(flickering, 1.0);
    view.update(false, DockLightKind::Flame, Motion::Full);
    EXPECT_EQ(view.animation().type, AnimationType::Fade);
    EXPECT_DOUBLE_EQ(view.animation().duration, 0.35);
    EXPECT_DOUBLE_EQ(view.opacity(), flickering);
    clock.advance(175ms);
    EXPECT_NEAR(view.opacity(), flickering / 2, 0.01);
    clock.advance(175ms);
    EXPECT_DOUBLE_EQ(view.opacity(), 0);
}

TEST_F(DockLightBehaviorViewTest, NeonIgnitesThenFlickersRarelyUnlessItIsASpill)
{
    view.update(true, DockLightKind::Neon, Motion::Full);
    EXPECT_EQ(view.animation().type, AnimationType::Neon);
    EXPECT_DOUBLE_EQ(view.opacity(), 0);
    clock.advance(600ms);
    EXPECT_DOUBLE_EQ(view.opacity(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sleeper.pendingCount() == 1; }, 1000));
    EXPECT_EQ(sleeper.requested().last(), 60000ms);
    sleeper.releaseAll();
    EXPECT_EQ(view.animation().type, AnimationType::Flicker);
    clock.advance(60ms);
    EXPECT_NEAR(view.opacity(), 0.65, 0.001);

    DockLightBehaviorView spill{&clock, &sleeper};
    spill.flickersRarely = false;
    spill.update(true, DockLightKind::Neon, Motion::Full);
    EXPECT_EQ(spill.animation().type, AnimationType::Neon);
    EXPECT_FALSE(spill.isFlickering());
}

TEST_F(DockLightBehaviorViewTest, AFlameSpillThatDoesNotFlickerWarmsUpLikeABulb)
{
    EXPECT_EQ(DockLightBehaviorView::spillBehaviorKind(DockLightKind::Flame, true),
              DockLightKind::Flame);
    const DockLightKind kind = DockLightBehaviorView::spillBehaviorKind(DockLightKind::Flame,
                                                                        false);
    EXPECT_EQ(kind, DockLightKind::Bulb);
    view.update(true, kind, Motion::Full);
    EXPECT_EQ(view.animation().type, AnimationType::Fade);
    EXPECT_DOUBLE_EQ(view.animation().duration, 0.9);
    view.update(true, kind, Motion::Fades);
    EXPECT_DOUBLE_EQ(view.animation().duration, 0.25);
}

DockLightLook behaviorsLook(DockLightKind kind, bool spillFlickers, bool isOn)
{
    DockLightLook look;
    look.light = DockLight{kind, defaultColor(kind)};
    look.spill.flickers = spillFlickers;
    look.isOn = isOn;
    return look;
}

TEST_F(DockLightBehaviorViewTest, EachShownLightKeepsALightAndASpillBehaviourWhileItIsShown)
{
    DockLightBehaviors behaviors{&clock, &sleeper};
    const QString candle = QStringLiteral("candle"), sign = QStringLiteral("sign");
    behaviors.update({{candle, behaviorsLook(DockLightKind::Flame, false, true)},
                      {sign, behaviorsLook(DockLightKind::Neon, true, true)}},
                     Motion::Full);
    // The candle flickers; its spill, which does not, warms up like a bulb.
    ASSERT_TRUE(behaviors.light(candle) && behaviors.spill(candle));
    EXPECT_EQ(behaviors.light(candle)->animation().type, AnimationType::Flame);
    EXPECT_EQ(behaviors.spill(candle)->animation().type, AnimationType::Fade);
    EXPECT_DOUBLE_EQ(behaviors.spill(candle)->animation().duration, 0.9);
    // The sign's light flickers now and then, its spill only ignites.
    EXPECT_TRUE(behaviors.light(sign)->isFlickering());
    EXPECT_EQ(behaviors.spill(sign)->animation().type, AnimationType::Neon);
    EXPECT_FALSE(behaviors.spill(sign)->isFlickering());
    EXPECT_TRUE(behaviors.isMovingAt(clock.now()));

    // The next frame with the same looks leaves every animation running; the sign is gone.
    const DockLightBehaviorView *candleLight = behaviors.light(candle);
    const QDateTime started = candleLight->animation().start;
    clock.advance(1s);
    behaviors.update({{candle, behaviorsLook(DockLightKind::Flame, false, true)}}, Motion::Full);
    EXPECT_EQ(behaviors.light(candle), candleLight);
    EXPECT_EQ(candleLight->animation().start, started);
    EXPECT_EQ(behaviors.light(sign), nullptr);
    EXPECT_EQ(behaviors.spillOpacity(sign, clock.now()), std::nullopt);
    EXPECT_DOUBLE_EQ(*behaviors.spillOpacity(candle, clock.now()), 1);
    EXPECT_EQ(behaviors.lightOpacities(clock.now()).keys(), QList<QString>{candle});

    // Low Power Mode: everything stands still at once.
    behaviors.update({{candle, behaviorsLook(DockLightKind::Flame, false, true)}}, Motion::None);
    EXPECT_FALSE(behaviors.isMovingAt(clock.now()));
    EXPECT_DOUBLE_EQ(behaviors.lightOpacities(clock.now()).value(candle), 1);
}

TEST_F(DockLightBehaviorViewTest, AFadeOrIgnitionMovesUntilItEndsAndTheLoopsForEver)
{
    view.update(true, DockLightKind::Bulb, Motion::Full);
    EXPECT_TRUE(view.isMovingAt(clock.now().addMSecs(899)));
    EXPECT_FALSE(view.isMovingAt(clock.now().addMSecs(900)));
    view.update(true, DockLightKind::Glow, Motion::Full);
    EXPECT_TRUE(view.isMovingAt(clock.now().addSecs(3600)));
    view.update(false, DockLightKind::Glow, Motion::None);
    EXPECT_FALSE(view.isMovingAt(clock.now()));
}

TEST_F(DockLightBehaviorViewTest, TheOpacityRateBoundsEveryChangeAndABreathNeedsFewFrames)
{
    // The Dock paces a moving light's frames by the rate: no change may outrun it.
    for (const DockLightKind kind :
         {DockLightKind::Bulb, DockLightKind::Flame, DockLightKind::Glow}) {
        SCOPED_TRACE(int(kind));
        DockLightBehaviorView light{&clock, &sleeper};
        light.update(true, kind, Motion::Full);
        const double rate = light.opacityRate();
        ASSERT_GT(rate, 0);
        const QDateTime start = clock.now();
        double steepest = 0;
        for (int ms = 0; ms < 6000; ++ms) {
            const double change = std::abs(light.opacityAt(start.addMSecs(ms + 1))
                                           - light.opacityAt(start.addMSecs(ms)));
            steepest = std::max(steepest, change * 1000);
        }
        EXPECT_LE(steepest, rate);
    }
    // A glow breathes by less than an opacity step in a frame of a 60 Hz screen.
    DockLightBehaviorView glow{&clock, &sleeper};
    glow.update(true, DockLightKind::Glow, Motion::Full);
    EXPECT_GT(1.0 / 255 / glow.opacityRate(), 1.0 / 60);
    view.update(true, DockLightKind::Neon, Motion::Full);
    EXPECT_TRUE(std::isinf(view.opacityRate())); // the ignition jumps
    view.update(true, DockLightKind::Neon, Motion::None);
    EXPECT_EQ(view.opacityRate(), 0);
}

TEST_F(DockLightBehaviorViewTest, ALightFirstShownOffHasNoFadeToRun)
{
    // Its Dock would draw it anew, unchanged, at every frame of the fade.
    for (const Motion motion : {Motion::Full, Motion::Fades}) {
        DockLightBehaviorView off{&clock, &sleeper};
        off.update(false, DockLightKind::Bulb, motion);
        EXPECT_FALSE(off.isMovingAt(clock.now()));
        EXPECT_DOUBLE_EQ(off.opacity(), 0);
    }
}

} // namespace
} // namespace brivel

namespace brivel {
namespace {

TEST(DockLightSpillViewTest, APoolOfTheLightsColourBrightensTheShelf)
{
    DockLightLook look;
    look.light = DockLight{DockLightKind::Flame, defaultColor(DockLightKind::Flame)};
    look.spill = DockLightCoordinator::spill(DockLightKind::Flame, QRectF(0, 0, 0.3, 0.3));
    look.isOn = true;
    for (const int scale : {1, 2}) {
        QImage canvas(120 * scale, 60 * scale, QImage::Format_RGBA8888_Premultiplied);
        canvas.setDevicePixelRatio(scale);
        canvas.fill(QColor(60, 40, 30));
        {
            QPainter painter(&canvas);
            DockLightSpillView{look, QRectF(40, 15, 40, 30), false, 1.0}.paint(
                painter, QRectF(0, 0, 120, 60));
        }
        const QColor centre = canvas.pixelColor(60 * scale, 30 * scale);
        const QColor corner = canvas.pixelColor(1, 1);
        EXPECT_GT(centre.red(), 60 + 40) << scale;
        EXPECT_GT(centre.green(), 40 + 20) << scale;
        EXPECT_EQ(corner, QColor(60, 40, 30)) << scale;
    }
}

} // namespace
} // namespace brivel
