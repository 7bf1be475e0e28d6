// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolActivity.h"

#include "support/FakeSleeper.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace brivel::test {
namespace {

class AppSymbolActivityTest : public ::testing::Test
{
protected:
    AppSymbolActivityTest() { m_sleeper.setHolding(true); }

    FakeSleeper m_sleeper;
    bool m_reduceMotion = false;
    AppSymbolActivity m_activity{&m_sleeper, [this] { return m_reduceMotion; }};
    QSignalSpy m_paintingSpy{&m_activity, &AppSymbolActivity::paintingChanged};
};

TEST_F(AppSymbolActivityTest, EachKeyPaintsOnceAndOnlyChangesNotify)
{
    m_activity.startPainting(QStringList{QStringLiteral("a"), QStringLiteral("a")});
    m_activity.startPainting(QStringList{QStringLiteral("a")});
    m_activity.startPainting(QStringList());
    EXPECT_EQ(m_paintingSpy.count(), 1);
    EXPECT_TRUE(m_activity.isTicking());

    m_activity.stopPainting(QStringList{QStringLiteral("b")});
    EXPECT_EQ(m_paintingSpy.count(), 1);
    m_activity.startPainting(QMap<QString, int>{{QStringLiteral("b"), 1}});
    m_activity.stopPainting(QSet<QString>{QStringLiteral("a"), QStringLiteral("zzz")});
    EXPECT_EQ(m_paintingSpy.count(), 3);
    EXPECT_EQ(m_activity.painting(), QSet<QString>{QStringLiteral("b")});
    EXPECT_TRUE(m_activity.isTicking());

    m_activity.stopPainting(QStringList{QStringLiteral("b")});
    EXPECT_FALSE(m_activity.isPainting(QStringLiteral("a")));
    EXPECT_TRUE(m_activity.painting().isEmpty());
    EXPECT_FALSE(m_activity.isTicking());
    EXPECT_EQ(m_sleeper.pendingCount(), 0); // the cancelled tick woke and ended
}

TEST_F(AppSymbolActivityTest, SeventyTwoTicksBringThePhaseBackAndStoppingKeepsIt)
{
    QSignalSpy phases(&m_activity, &AppSymbolActivity::phaseChanged);
    m_activity.startPainting(QStringList{QStringLiteral("a")});
    m_sleeper.advance(AppSymbolActivity::tickInterval);
    EXPECT_NEAR(m_activity.phase(), 1.0 / 72, 1e-12);
    m_sleeper.advance(AppSymbolActivity::tickInterval * 71);
    EXPECT_EQ(phases.count(), 72);
    const double phase = m_activity.phase();
    EXPECT_LT(std::min(phase, 1.0 - phase), 1e-9);
    EXPECT_GE(phase, 0.0);
    EXPECT_LT(phase, 1.0);

    m_sleeper.advance(AppSymbolActivity::tickInterval * 10);
    m_activity.stopPainting(QStringList{QStringLiteral("a")});
    const double stopped = m_activity.phase();
    m_sleeper.advance(AppSymbolActivity::tickInterval * 10);
    EXPECT_EQ(m_activity.phase(), stopped);
    m_activity.startPainting(QStringList{QStringLiteral("a")});
    m_sleeper.advance(AppSymbolActivity::tickInterval);
    EXPECT_NEAR(m_activity.phase(), stopped + 1.0 / 72, 1e-12);
}

TEST_F(AppSymbolActivityTest, ReducedMotionPaintsWithoutTicking)
{
    m_reduceMotion = true;
    m_activity.startPainting(QStringList{QStringLiteral("a")});
    EXPECT_TRUE(m_activity.isPainting(QStringLiteral("a")));
    EXPECT_FALSE(m_activity.isTicking());
    m_sleeper.advance(AppSymbolActivity::tickInterval * 5);
    EXPECT_EQ(m_activity.phase(), 0.0);

    // Turned on while ticking: the ticker notices at its next tick and stands still until the
    // painting set changes with motion allowed again.
    m_reduceMotion = false;
    m_activity.startPainting(QStringList{QStringLiteral("b")});
    m_sleeper.advance(AppSymbolActivity::tickInterval * 2);
    m_reduceMotion = true;
    m_sleeper.advance(AppSymbolActivity::tickInterval);
    EXPECT_FALSE(m_activity.isTicking());
    const double still = m_activity.phase();
    EXPECT_NEAR(still, 2.0 / 72, 1e-12);
    m_reduceMotion = false;
    m_sleeper.advance(AppSymbolActivity::tickInterval * 3);
    EXPECT_EQ(m_activity.phase(), still);
    m_activity.startPainting(QStringList{QStringLiteral("c")});
    EXPECT_TRUE(m_activity.isTicking());
}

TEST_F(AppSymbolActivityTest, ATickerOutlivingItsActivityEnds)
{
    auto activity = std::make_unique<AppSymbolActivity>(&m_sleeper);
    activity->startPainting(QStringList{QStringLiteral("a")});
    EXPECT_EQ(m_sleeper.pendingCount(), 1);
    activity.reset();
    EXPECT_EQ(m_sleeper.pendingCount(), 0);
    m_sleeper.advance(AppSymbolActivity::tickInterval * 3);
}

} // namespace
} // namespace brivel::test
