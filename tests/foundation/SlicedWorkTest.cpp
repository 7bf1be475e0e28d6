// SPDX-License-Identifier: MIT
#include "foundation/SlicedWork.h"

#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace brivel::test {
namespace {

TEST(SlicedWork, SpreadsItsStepsOverTurnsWithOtherEventsBetween)
{
    // Ten steps of 2 ms with a 4 ms budget: a few a turn, over several turns.
    SlicedWork work(4);
    int steps = 0;
    work.start([&] {
        QThread::msleep(2); // a step that takes time: the work under test
        return ++steps < 10;
    });
    EXPECT_EQ(steps, 0) << "nothing runs in the turn that starts the work";
    EXPECT_TRUE(work.isRunning());

    // A timer ticking every turn sees the work part done: other events get through between slices.
    QList<int> stepsAtTicks;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { stepsAtTicks.append(steps); });
    ticker.start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !work.isRunning(); }, 5000));
    EXPECT_EQ(steps, 10);
    EXPECT_TRUE(std::any_of(stepsAtTicks.cbegin(), stepsAtTicks.cend(),
                            [](int done) { return done > 0 && done < 10; }))
        << "ticks saw " << stepsAtTicks.size() << " turns";
}

TEST(SlicedWork, NewWorkReplacesTheOldEvenFromInsideAStepAndStopDropsIt)
{
    SlicedWork work(4);
    int endless = 0;
    int second = 0;
    work.start([&] {
        ++endless;
        return true;
    });
    work.start([&] { return ++second < 3; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !work.isRunning(); }, 5000));
    EXPECT_EQ(endless, 0);
    EXPECT_EQ(second, 3);

    // A step that starts other work is not called again.
    int starter = 0;
    int started = 0;
    work.start([&] {
        if (++starter == 2)
            work.start([&] { return ++started < 2; });
        return true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !work.isRunning(); }, 5000));
    EXPECT_EQ(starter, 2);
    EXPECT_EQ(started, 2);

    // Stopped: nothing more runs.
    work.start([&] {
        ++endless;
        return true;
    });
    work.stop();
    EXPECT_FALSE(work.isRunning());
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(endless, 0);
}

} // namespace
} // namespace brivel::test
