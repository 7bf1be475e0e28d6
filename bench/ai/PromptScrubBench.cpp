// SPDX-License-Identifier: MIT
#include "ai/PromptScrubber.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype wishLength = 100'000;

// `piece` repeated up to a pasted wish of 100,000 characters.
QString longWish(const QString &piece)
{
    QString wish;
    wish.reserve(wishLength + piece.size());
    while (wish.size() < wishLength)
        wish += piece;
    wish.truncate(wishLength);
    return wish;
}

using brivel::PromptScrubber;

void scrub(benchmark::State &state, const QString &wish)
{
    for (auto _ : state) {
        PromptScrubber::Scrubbed scrubbed = PromptScrubber::scrub(wish);
        benchmark::DoNotOptimize(scrubbed);
    }
    state.SetItemsProcessed(state.iterations() * wish.size());
}

// A word that holds a protected name inside it on every sixth character: each is found and
// refused as part of a longer word.
void BM_ScrubRepeatedWordHoldingAName(benchmark::State &state)
{
    scrub(state, longWish(QStringLiteral("legos ")));
}

// Names, accents and style phrases throughout: thousands of replacements of every kind.
void BM_ScrubWishFullOfNames(benchmark::State &state)
{
    scrub(state,
          longWish(QStringLiteral(
              "A harbour at dusk with Lego boats, Pok\u00e9mon kites and a Marvel poster, "
              "painted in the style of old Disney prints; Caf\u00e9 lights, Zelda banners. ")));
}

// A style phrase every fifteen characters.
void BM_ScrubStylePhrasesThroughout(benchmark::State &state)
{
    scrub(state, longWish(QStringLiteral("style of a b c ")));
}

// Nothing to scrub: the common case, with some text outside ASCII.
void BM_ScrubCleanWish(benchmark::State &state)
{
    scrub(state, longWish(QStringLiteral("A quiet caf\u00e9 by the sea, warm lamps, soft rain. ")));
}

} // namespace

// The target: each 100,000-character wish scrubbed in under 20 ms on one core.
BENCHMARK(BM_ScrubRepeatedWordHoldingAName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrubWishFullOfNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrubStylePhrasesThroughout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrubCleanWish)->Unit(benchmark::kMillisecond);
