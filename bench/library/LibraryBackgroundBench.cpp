// SPDX-License-Identifier: MIT
#include "library/window/LibraryBackground.h"

#include <benchmark/benchmark.h>

using namespace brivel;

// The Library window's backdrop at 1180 × 760 points on a scale-2 screen: the first draw renders
// it, later redraws reuse it. Targets: under 50 ms and under 1 ms.
static void BM_LibraryBackdropFirstDraw(benchmark::State &state)
{
    for (auto _ : state) {
        LibraryBackground view;
        benchmark::DoNotOptimize(view.picture(QSize(1180, 760), 2));
    }
}
BENCHMARK(BM_LibraryBackdropFirstDraw)->Unit(benchmark::kMillisecond);

static void BM_LibraryBackdropCachedRedraw(benchmark::State &state)
{
    LibraryBackground view;
    view.picture(QSize(1180, 760), 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(view.picture(QSize(1180, 760), 2));
}
BENCHMARK(BM_LibraryBackdropCachedRedraw)->Unit(benchmark::kMicrosecond);
