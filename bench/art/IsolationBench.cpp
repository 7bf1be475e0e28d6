// SPDX-License-Identifier: MIT
#include "art/pixels/SymbolIsolator.h"

#include "TestPictures.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace brivel {
namespace {

// One painted cell whose object sits on a flat opaque backdrop: the border is opaque, so the
// isolator takes the cutting path (segmentation, flood, cut and judge).
QImage cellOnBackdrop()
{
    QImage cell = test::canvas(768, 768, QColor(236, 228, 210));
    test::paintDisc(cell, QPointF(384, 400), 250, QColor(200, 60, 40));
    test::paintDisc(cell, QPointF(384, 300), 80, QColor(250, 240, 120));
    test::paintDisc(cell, QPointF(300, 460), 40, QColor(40, 40, 60));
    return cell;
}

void removeBackdropOfOneCell(benchmark::State &state)
{
    const QImage cell = cellOnBackdrop();
    const SymbolIsolator isolator;
    if (isolator.removeBackdrop(cell).verdict != SymbolIsolator::Verdict::Isolated) {
        state.SkipWithError("the cell was not isolated");
        return;
    }
    // The cut allocates a few picture-sized buffers per call; where the allocator hands them
    // back to the system in between, every page faults anew, which on a busy virtual machine
    // can cost more than the pixel work. The counter shows when that is what a figure measures.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        SymbolIsolator::Outcome outcome = isolator.removeBackdrop(cell);
        benchmark::DoNotOptimize(outcome);
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    state.counters["pageFaults"] = double(after.ru_minflt - before.ru_minflt)
                                   / double(state.iterations());
}
BENCHMARK(removeBackdropOfOneCell)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brivel
