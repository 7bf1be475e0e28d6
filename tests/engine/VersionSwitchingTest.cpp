// SPDX-License-Identifier: MIT
#include "look/versions/VersionSwitching.h"

#include "support/FakeSleeper.h"
#include "look/BrushWipe.h"

#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QPainter>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brivel {
namespace {

using namespace std::chrono_literals;

// ---- the state's update rules ---------------------------------------------------------------

struct SwitchStep
{
    int value;
    int token;
    bool starts;
};

struct SwitchRuleCase
{
    const char *name;
    std::vector<SwitchStep> steps; // from VersionSwitchState(1, 0)
    VersionSwitchState<int> want;
};

class VersionSwitchStateRules : public ::testing::TestWithParam<SwitchRuleCase>
{};

TEST_P(VersionSwitchStateRules, StartsATransitionOnlyForAValueAfterAToken)
{
    const SwitchRuleCase &c = GetParam();
    VersionSwitchState<int> state(1, 0);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "step " << i);
        EXPECT_EQ(state.update(c.steps[i].value, c.steps[i].token), c.steps[i].starts);
    }
    EXPECT_EQ(state, c.want);
}

VersionSwitchState<int> switchState(int current, std::optional<int> previous, int token, bool armed)
{
    VersionSwitchState<int> state(current, token);
    state.previous = previous;
    state.isArmed = armed;
    return state;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, VersionSwitchStateRules,
    ::testing::Values(SwitchRuleCase{"token_then_value_starts_once",
                                     {{1, 1, false}, {2, 1, true}, {3, 1, false}},
                                     switchState(3, std::nullopt, 1, false)},
                      SwitchRuleCase{"value_only_replaces",
                                     {{2, 0, false}},
                                     switchState(2, std::nullopt, 0, false)},
                      SwitchRuleCase{"two_tokens_then_value_start_one",
                                     {{1, 1, false}, {1, 2, false}, {2, 2, true}},
                                     switchState(2, 1, 2, false)},
                      SwitchRuleCase{"token_and_value_together_start_one",
                                     {{2, 1, true}, {2, 1, false}},
                                     switchState(2, 1, 1, false)},
                      SwitchRuleCase{"value_during_transition_drops_previous",
                                     {{2, 1, true}, {3, 1, false}},
                                     switchState(3, std::nullopt, 1, false)},
                      SwitchRuleCase{"token_alone_stays_armed",
                                     {{1, 4, false}, {1, 4, false}},
                                     switchState(1, std::nullopt, 4, true)}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- the widget ---------------------------------------------------------------------------------

// Each version shows as a flat colour, so a grab tells which version lies where.
QColor switchColour(int value)
{
    static const QColor colours[] = {Qt::black, Qt::red, Qt::blue, Qt::green};
    return colours[value % 4];
}

class SwitchSwatch final : public QWidget
{
public:
    explicit SwitchSwatch(int value)
        : m_value(value)
    {
    }
    int value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), switchColour(m_value));
    }

private:
    int m_value;
};

int shownValue(QWidget *view)
{
    auto *swatch = dynamic_cast<SwitchSwatch *>(view);
    return swatch ? swatch->value() : -1;
}

class VersionSwitchingTest : public ::testing::Test
{
protected:
    void SetUp() override { sleeper.setHolding(true); }

    std::unique_ptr<VersionSwitching<int>> makeSwitch(int value, int token)
    {
        auto view = std::make_unique<VersionSwitching<int>>(
            value, token,
            [this](const int &v) {
                ++built;
                return new SwitchSwatch(v);
            },
            sleeper);
        view->resize(40, 40);
        return view;
    }

    static QVariantAnimation *animationOf(QWidget *view)
    {
        return view->findChild<QVariantAnimation *>();
    }

    test::FakeSleeper sleeper;
    int built = 0;
};

TEST_F(VersionSwitchingTest, FirstValueAndUnannouncedChangesShowAtOnce)
{
    auto view = makeSwitch(1, 7);
    EXPECT_FALSE(view->isTransitioning());
    EXPECT_EQ(shownValue(view->currentView()), 1);
    EXPECT_EQ(view->progress(), 1);

    view->setValue(2);
    EXPECT_FALSE(view->isTransitioning());
    EXPECT_EQ(shownValue(view->currentView()), 2);
    EXPECT_EQ(view->currentView()->graphicsEffect(), nullptr);
    EXPECT_EQ(view->grab().toImage().pixelColor(20, 20), switchColour(2));
    EXPECT_TRUE(sleeper.requested().isEmpty());

    view->setToken(8); // arms only
    EXPECT_FALSE(view->isTransitioning());
    EXPECT_EQ(built, 2);
}

TEST_F(VersionSwitchingTest, WipesTheNewVersionInOverTheOldOne)
{
    auto view = makeSwitch(1, 0);
    view->setToken(1);
    view->setValue(2);

    ASSERT_TRUE(view->isTransitioning());
    EXPECT_EQ(shownValue(view->previousView()), 1);
    EXPECT_EQ(shownValue(view->currentView()), 2);
    EXPECT_EQ(view->state().previous, 1);
    EXPECT_NE(dynamic_cast<BrushWipe *>(view->currentView()->graphicsEffect()), nullptr);
    QVariantAnimation *animation = animationOf(view.get());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->duration(), 800);
    EXPECT_EQ(animation->easingCurve(), VersionSwitchingView::easeInOut());
    EXPECT_EQ(sleeper.requested(), QList<std::chrono::milliseconds>{1200ms});

    // Halfway: the new version covers the bottom-left corner more than the top-right one.
    animation->setCurrentTime(400);
    EXPECT_NEAR(view->progress(), 0.5, 1e-3);
    const QImage half = view->grab().toImage();
    const QColor bottomLeft = half.pixelColor(0, 39);
    const QColor topRight = half.pixelColor(39, 0);
    EXPECT_GT(bottomLeft.blue(), topRight.blue());
    EXPECT_LT(bottomLeft.red(), topRight.red());
    EXPECT_EQ(half.pixelColor(20, 20).alpha(), 255);

    animation->setCurrentTime(800);
    EXPECT_FALSE(view->isTransitioning());
    EXPECT_EQ(view->state().previous, std::nullopt);
    EXPECT_EQ(view->currentView()->graphicsEffect(), nullptr);
    EXPECT_EQ(view->grab().toImage().pixelColor(39, 0), switchColour(2));
}

TEST_F(VersionSwitchingTest, ReduceMotionFadesQuicklyAndThePauseEndsAStuckTransition)
{
    auto view = makeSwitch(1, 0);
    view->setReducesMotion(true);
    view->set(2, 1);

    ASSERT_TRUE(view->isTransitioning());
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(view->currentView()->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->opacity(), 0);
    QVariantAnimation *animation = animationOf(view.get());
    EXPECT_EQ(animation->duration(), 200);
    EXPECT_EQ(animation->easingCurve(), VersionSwitchingView::easeOut());
    EXPECT_EQ(sleeper.requested(), QList<std::chrono::milliseconds>{300ms});

    sleeper.releaseAll(); // the animation never ticked
    EXPECT_FALSE(view->isTransitioning());
    EXPECT_EQ(view->progress(), 1);
    EXPECT_EQ(view->state().previous, std::nullopt);
    EXPECT_EQ(view->grab().toImage().pixelColor(20, 20), switchColour(2));
}

TEST_F(VersionSwitchingTest, AnUnannouncedChangeCutsARunningTransitionShort)
{
    auto view = makeSwitch(1, 0);
    view->set(2, 1);
    ASSERT_TRUE(view->isTransitioning());

    view->setValue(3);
    EXPECT_FALSE(view->isTransitioning());
    EXPECT_EQ(shownValue(view->currentView()), 3);
    EXPECT_EQ(view->currentView()->graphicsEffect(), nullptr);
    EXPECT_EQ(view->progress(), 1);
    EXPECT_EQ(view->grab().toImage().pixelColor(39, 0), switchColour(3));
}

TEST_F(VersionSwitchingTest, DestroyingTheSwitchDuringThePauseTouchesNothing)
{
    auto view = makeSwitch(1, 0);
    view->set(2, 1);
    ASSERT_EQ(sleeper.pendingCount(), 1);
    view.reset(); // wakes the pause; the sanitizer catches any use of the dead widget
    EXPECT_EQ(sleeper.pendingCount(), 0);
    sleeper.releaseAll();
}

TEST(VersionSwitchingEasing, CurvesFollowTheirControlPoints)
{
    const QEasingCurve inOut = VersionSwitchingView::easeInOut();
    const QEasingCurve out = VersionSwitchingView::easeOut();
    EXPECT_NEAR(inOut.valueForProgress(0.25), 0.1292, 1e-3);
    EXPECT_NEAR(inOut.valueForProgress(0.5), 0.5, 1e-3);
    EXPECT_NEAR(inOut.valueForProgress(0.75), 0.8708, 1e-3);
    EXPECT_NEAR(out.valueForProgress(0.25), 0.3781, 1e-3);
    EXPECT_NEAR(out.valueForProgress(0.5), 0.6846, 1e-3);
    EXPECT_DOUBLE_EQ(out.valueForProgress(1), 1);
}

} // namespace
} // namespace brivel
