// SPDX-License-Identifier: MIT
#include "foundation/Logging.h"

#include <benchmark/benchmark.h>

static void BM_PrivateValue(benchmark::State &state)
{
    const QString path = QStringLiteral("/home/me/Desktop/notes.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(brivel::privateValue(path));
}
BENCHMARK(BM_PrivateValue);
