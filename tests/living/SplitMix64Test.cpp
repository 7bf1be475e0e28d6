// SPDX-License-Identifier: MIT
#include "foundation/SplitMix64.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brivel {
namespace {

// Drawn shelves and flicker curves must come out the same on every machine and in every
// release: these sequences are the generator's contract.
TEST(SplitMix64, FollowsThePublishedSequence)
{
    SplitMix64 zero(0);
    EXPECT_EQ(zero.next(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(zero.next(), 0x6E789E6AA1B965F4ULL);

    SplitMix64 seven(7);
    std::vector<std::uint64_t> bounded;
    for (int i = 0; i < 8; ++i)
        bounded.push_back(seven.next(10));
    EXPECT_EQ(bounded, (std::vector<std::uint64_t>{3, 0, 9, 5, 4, 2, 4, 3}));
}

TEST(SplitMix64, UniformDrawsMatchTheShelfAndFlickerValues)
{
    SplitMix64 shelf(0x6E6965446B636F44ULL);
    EXPECT_DOUBLE_EQ(shelf.uniform(0, 1), 0.5544595540503978);
    EXPECT_DOUBLE_EQ(shelf.uniform(0, 1), 0.7650567289791221);
    EXPECT_DOUBLE_EQ(shelf.uniform(0, 1), 0.8079419961712218);

    const double flicker[] = {0.9242, 0.9891, 0.8623, 0.9829, 0.9734, 0.8729,
                              0.8451, 0.9551, 0.8771, 0.8452, 0.9884, 0.9418};
    SplitMix64 flame(12);
    for (double expected : flicker)
        EXPECT_NEAR(flame.uniform(0.82, 1.0), expected, 0.00005);
}

// The state whose next() returns `output`: the step's mixing is a bijection, undone here
// (each xor-shift by fixed-point iteration, each multiplication by its inverse modulo 2^64).
std::uint64_t stateBefore(std::uint64_t output)
{
    auto unshift = [](std::uint64_t y, int shift) {
        std::uint64_t x = y;
        for (int i = 0; i < 64 / shift + 1; ++i)
            x = y ^ (x >> shift);
        return x;
    };
    auto inverse = [](std::uint64_t odd) {
        std::uint64_t x = odd; // Newton: each round doubles the correct low bits
        for (int i = 0; i < 6; ++i)
            x *= 2 - odd * x;
        return x;
    };
    std::uint64_t z = unshift(output, 31);
    z = unshift(z * inverse(0x94D049BB133111EBULL), 27);
    z = unshift(z * inverse(0xBF58476D1CE4E5B9ULL), 30);
    return z - 0x9E3779B97F4A7C15ULL;
}

TEST(SplitMix64, TheTopBoundedValueDrawsExactlyTheUpperEnd)
{
    const std::uint64_t top = ~std::uint64_t(0); // × (2^53 + 1) has high half 2^53, no rejection
    EXPECT_EQ(SplitMix64(stateBefore(top)).next(), top);
    EXPECT_EQ(SplitMix64(stateBefore(top)).next((std::uint64_t(1) << 53) + 1), std::uint64_t(1)
                                                                                   << 53);
    // 0.2 + (0.9 − 0.2) × 1 is not 0.9 in doubles: only the exact end case gives b.
    EXPECT_EQ(SplitMix64(stateBefore(top)).uniform(0.2, 0.9), 0.9);
    EXPECT_EQ(SplitMix64(stateBefore(top)).uniform(1, 2), 2.0);
}

TEST(SplitMix64, BoundedDrawsStayBelowTheBound)
{
    // Bounds near 2^64 exercise the rejection step: most products are rejected there.
    SplitMix64 generator(42);
    for (std::uint64_t bound :
         {std::uint64_t(1), std::uint64_t(3), (std::uint64_t(1) << 63) + 1, ~std::uint64_t(0)}) {
        for (int i = 0; i < 200; ++i)
            EXPECT_LT(generator.next(bound), bound);
    }
    EXPECT_EQ(SplitMix64(5).next(1), 0u);
}

} // namespace
} // namespace brivel
