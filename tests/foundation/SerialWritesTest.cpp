// SPDX-License-Identifier: MIT
#include "foundation/SerialWrites.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace brivel {
namespace {

TEST(SerialWritesTest, AWriteThatStartsAnotherOnTheSameThreadCompletes)
{
    SerialWrites writes;
    int inner = 0;
    const int result = writes.run([&] {
        std::lock_guard guard(writes.lock()); // a caller's own guard nests as well
        return writes.run([&] { return ++inner; }) + 40;
    });
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(result, 41);

    int target = 0;
    int &same = writes.run([&]() -> int & { return target; });
    EXPECT_EQ(&same, &target);
}

TEST(SerialWritesTest, WritesFromSeveralThreadsNeverOverlap)
{
    SerialWrites writes;
    std::atomic<int> inside = 0;
    std::atomic<int> mostInside = 0;
    int completed = 0; // only touched under the lock: a race here would also show as a lost count
    constexpr int threadCount = 4;
    constexpr int writesPerThread = 500;

    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < writesPerThread; ++i) {
                writes.run([&] {
                    const int now = ++inside;
                    int seen = mostInside.load();
                    while (now > seen && !mostInside.compare_exchange_weak(seen, now)) {
                    }
                    std::this_thread::yield(); // widen the window another writer would need
                    ++completed;
                    --inside;
                });
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();

    EXPECT_EQ(mostInside.load(), 1);
    EXPECT_EQ(completed, threadCount * writesPerThread);
}

} // namespace
} // namespace brivel
