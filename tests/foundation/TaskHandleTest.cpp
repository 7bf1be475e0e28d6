// SPDX-License-Identifier: MIT
#include "foundation/TaskHandle.h"
#include "support/Await.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"

#include <QCoroTask>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace brivel {
namespace {

QCoro::Task<int> gatedValue(OneShotEvent gate, int value)
{
    co_await gate;
    co_return value;
}

QCoro::Task<int> gatedFailure(OneShotEvent gate)
{
    co_await gate;
    throw Error(Error::Kind::Api, QStringLiteral("The service said no."));
}

QCoro::Task<> collect(TaskHandle<int> handle, std::vector<int> *into, std::vector<QString> *errors)
{
    try {
        into->push_back(co_await handle.result());
    } catch (const Error &e) {
        errors->push_back(e.userMessage());
    }
}

// A retry loop as the clients write it: try, and on failure wait before the next attempt.
QCoro::Task<int> retryForever(Sleeper *sleeper, int *attempts, CancelToken token)
{
    while (true) {
        token.throwIfCancelled();
        ++*attempts;
        co_await sleeper->sleep(5s, token);
    }
}

TEST(TaskHandle, EveryAwaiterReceivesTheSameResultOrTheSameError)
{
    OneShotEvent gate;
    auto handle = TaskHandle<int>::start([gate](CancelToken) { return gatedValue(gate, 42); });
    std::vector<int> values;
    std::vector<QString> errors;
    collect(handle, &values, &errors);
    collect(handle, &values, &errors);
    EXPECT_TRUE(values.empty());
    EXPECT_FALSE(handle.isFinished());

    gate.fire();
    EXPECT_TRUE(handle.isFinished());
    EXPECT_EQ(values, (std::vector<int>{42, 42}));
    // An awaiter arriving after the end still gets the value.
    EXPECT_EQ(test::await(handle.result()), 42);

    OneShotEvent failGate;
    auto failing = TaskHandle<int>::start(
        [failGate](CancelToken) { return gatedFailure(failGate); });
    collect(failing, &values, &errors);
    collect(failing, &values, &errors);
    failGate.fire();
    EXPECT_EQ(errors, (std::vector<QString>{QStringLiteral("The service said no."),
                                            QStringLiteral("The service said no.")}));
}

QCoro::Task<QString> gatedText(OneShotEvent gate)
{
    co_await gate;
    co_return QStringLiteral("shared text");
}

QCoro::Task<> collectText(TaskHandle<QString> handle, QStringList *into)
{
    into->append(co_await handle.result());
}

// A value with a real move (not an int): no awaiter may take it away from the next one.
TEST(TaskHandle, EveryAwaiterReceivesACopyOfAMovableValue)
{
    OneShotEvent gate;
    auto handle = TaskHandle<QString>::start([gate](CancelToken) { return gatedText(gate); });
    QStringList texts;
    collectText(handle, &texts);
    collectText(handle, &texts);
    gate.fire();
    EXPECT_EQ(texts, QStringList(2, QStringLiteral("shared text")));
    EXPECT_EQ(test::await(handle.result()), QStringLiteral("shared text"));
}

TEST(TaskHandle, CancellingASleepingRetryWakesItAtOnce)
{
    test::FakeClock clock;
    test::FakeSleeper sleeper(&clock);
    sleeper.setHolding(true);
    int attempts = 0;
    auto handle = TaskHandle<int>::start(
        [&](CancelToken token) { return retryForever(&sleeper, &attempts, token); });
    ASSERT_EQ(sleeper.pendingCount(), 1);
    EXPECT_EQ(attempts, 1);

    const QDateTime before = clock.now();
    handle.cancel();
    EXPECT_TRUE(handle.isFinished()); // no event loop turn, no pause elapsed
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(clock.now(), before);
    EXPECT_EQ(sleeper.pendingCount(), 0);
    try {
        test::await(handle.result());
        ADD_FAILURE() << "a cancelled retry must not produce a value";
    } catch (const Error &e) {
        EXPECT_TRUE(e.isCancellation());
    }
}

TEST(TaskHandle, FinishesWithinReportsWhichSideOfTheRaceCameFirst)
{
    test::FakeSleeper sleeper;
    sleeper.setHolding(true);

    OneShotEvent slowGate;
    auto slow = TaskHandle<int>::start([slowGate](CancelToken) { return gatedValue(slowGate, 1); });
    auto slowRace = slow.finishesWithin(2s, sleeper);
    sleeper.releaseAll(); // the pause ends first
    EXPECT_FALSE(test::await(std::move(slowRace)));
    EXPECT_FALSE(slow.isCancelled()); // losing the race does not stop the work
    slowGate.fire();
    EXPECT_EQ(test::await(slow.result()), 1);

    OneShotEvent quickGate;
    auto quick = TaskHandle<int>::start(
        [quickGate](CancelToken) { return gatedValue(quickGate, 2); });
    auto quickRace = quick.finishesWithin(2s, sleeper);
    ASSERT_EQ(sleeper.pendingCount(), 1);
    quickGate.fire();
    EXPECT_TRUE(test::await(std::move(quickRace)));
    EXPECT_EQ(sleeper.pendingCount(), 0); // the losing pause was stopped, not left waiting

    EXPECT_TRUE(test::await(quick.finishesWithin(2s, sleeper))); // already finished
    EXPECT_FALSE(test::await(TaskHandle<int>().finishesWithin(2s, sleeper)));
}

QCoro::Task<QString> sleepAndReport(Sleeper *sleeper, std::chrono::milliseconds duration,
                                    CancelToken token)
{
    try {
        co_await sleeper->sleep(duration, token);
        co_return QStringLiteral("slept");
    } catch (const Error &e) {
        co_return e.isCancellation() ? QStringLiteral("cancelled") : QStringLiteral("error");
    }
}

TEST(TimerSleeper, SleepsOnTheEventLoopAndWakesAtOnceWhenCancelled)
{
    TimerSleeper sleeper;
    EXPECT_EQ(test::await(sleepAndReport(&sleeper, 1ms, {})), QStringLiteral("slept"));

    CancelToken token;
    QTimer::singleShot(0, [token]() mutable { token.cancel(); });
    // An hour-long pause: the wait returns only because the cancel woke it.
    EXPECT_EQ(test::await(sleepAndReport(&sleeper, std::chrono::hours(1), token)),
              QStringLiteral("cancelled"));

    CancelToken already;
    already.cancel();
    EXPECT_EQ(test::await(sleepAndReport(&sleeper, std::chrono::hours(1), already)),
              QStringLiteral("cancelled"));
}

} // namespace
} // namespace brivel
