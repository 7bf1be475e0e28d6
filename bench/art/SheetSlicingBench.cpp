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

// A sheet of objects as a model's PNG decodes: 1536 × 1024 in ARGB32, four by three discs on
// transparency, cut into its cells as a wish does with each sheet it is sent.
void cutDecodedObjectSheet(benchmark::State &state)
{
    QImage sheet = brivel::test::canvas(1536, 1024);
    for (int i = 0; i < 12; ++i)
        brivel::test::paintDisc(sheet, QPointF(384 * (i % 4) + 192, 341 * (i / 4) + 170), 120,
                                QColor(140, 60, 40));
    sheet = sheet.convertToFormat(QImage::Format_ARGB32);
    for (auto _ : state) {
        auto cells = brivel::IconSheetSlicer::cutGrid(sheet, 4, 3, 12);
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(cutDecodedObjectSheet)->Unit(benchmark::kMillisecond);

} // namespace
