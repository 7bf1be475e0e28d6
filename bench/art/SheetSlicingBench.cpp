// SPDX-License-Identifier: MIT
#include "art/pixels/IconSheetSlicer.h"

#include "TestPictures.h"

#include <benchmark/benchmark.h>

namespace {

// The icon sheet as the pipeline requests it: 1024 × 1280, twenty discs on transparency.
QImage iconSheet()
{
    QImage sheet = brivel::test::canvas(1024, 1280);
    for (int i = 0; i < 20; ++i)
        brivel::test::paintDisc(sheet, QPointF(256 * (i % 4) + 128, 256 * (i / 4) + 128), 80,
                                QColor(40, 60, 140));
    return sheet;
}

void sliceIconSheet(benchmark::State &state)
{
    const QImage sheet = iconSheet();
    for (auto _ : state) {
        auto result = brivel::IconSheetSlicer::sliceSheet(sheet);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(sliceIconSheet)->Unit(benchmark::kMillisecond);

} // namespace
