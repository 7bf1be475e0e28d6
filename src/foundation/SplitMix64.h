// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace brivel {

/// The seeded 64-bit generator behind everything drawn "at random" that must look the same on
/// every run: painted shelf surfaces, flame flicker, ambient particle positions. Same seed, same
/// sequence, on every machine.
class SplitMix64
{
public:
    explicit SplitMix64(std::uint64_t seed)
        : m_state(seed)
    {
    }

    /// The next 64-bit value: the published SplitMix64 step.
    std::uint64_t next();

    /// An integer in 0..<upperBound, unbiased (128-bit multiply-high with rejection). An
    /// upperBound of 0 is a programming error: it asserts in debug builds and answers 0.
    std::uint64_t next(std::uint64_t upperBound);

    /// A uniform draw from the closed range a...b: 2^53 + 1 equally likely steps, the last being
    /// exactly b.
    double uniform(double a, double b);

    std::uint64_t state() const { return m_state; }

private:
    std::uint64_t m_state;
};

} // namespace brivel
