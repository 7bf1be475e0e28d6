// SPDX-License-Identifier: MIT
#include "foundation/SplitMix64.h"

#include <cassert>

namespace brivel {

namespace {

constexpr std::uint64_t kTwoToThe53 = std::uint64_t(1) << 53;

} // namespace

std::uint64_t SplitMix64::next()
{
    m_state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t SplitMix64::next(std::uint64_t upperBound)
{
    assert(upperBound > 0);
    if (upperBound == 0)
        return 0;
    // Lemire's method: the high half of x × m is uniform in 0..<m once the few low halves that
    // would favour some results are drawn again.
    unsigned __int128 product = static_cast<unsigned __int128>(next()) * upperBound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < upperBound) {
        const std::uint64_t threshold = (0 - upperBound) % upperBound;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(next()) * upperBound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

double SplitMix64::uniform(double a, double b)
{
    const std::uint64_t r = next(kTwoToThe53 + 1);
    if (r == kTwoToThe53)
        return b;
    return a + (b - a) * (static_cast<double>(r) / static_cast<double>(kTwoToThe53));
}

} // namespace brivel
