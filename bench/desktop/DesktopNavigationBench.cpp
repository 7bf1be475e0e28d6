// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopGridLayout.h"
#include "desktop/items/DesktopNavigation.h"

#include <benchmark/benchmark.h>

namespace {

// One arrow key and one marquee step over 2000 Desktop items on a 2560 × 1440 display: the
// frame map built afresh from the placement, the marquee's hit test over a quarter of the
// screen and the nearest item to the right of an icon in the middle of the grid.
void BM_DesktopFramesMarqueeAndNearest(benchmark::State &state)
{
    QList<brivel::DesktopItem> items;
    QStringList names;
    QList<QUrl> order;
    for (int i = 0; i < 2000; ++i) {
        brivel::DesktopItem item;
        item.name = QStringLiteral("Document %1.txt").arg(i);
        item.url = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/") + item.name);
        items.append(item);
        names.append(item.name);
        order.append(item.url);
    }
    // Small cells, so that most items have a cell of their own and the rest share the overflow.
    brivel::DesktopGridLayout grid;
    grid.contentRect = QRectF(0, 25, 2560, 1415);
    grid.cellSize = QSizeF(48, 48);
    grid.spacing = QSizeF(4, 4);
    const brivel::GridAssignment assignment = grid.place(names, {});
    const QRectF marquee(640, 360, 1280, 720);
    const std::optional<QUrl> current = items.at(assignment.slots.size() / 2).url;
    if (assignment.overflow.isEmpty() || !assignment.overflowSlot) {
        state.SkipWithError("the grid leaves no overflow");
        return;
    }

    for (auto _ : state) {
        const brivel::DesktopNavigation::FrameMap frames = brivel::DesktopNavigation::frames(
            items, assignment, grid);
        const QSet<QUrl> hit = brivel::DesktopNavigation::urls(marquee, frames);
        const std::optional<QUrl> next = brivel::DesktopNavigation::nearest(
            current, brivel::DesktopNavigation::Direction::Rightward, frames, order);
        benchmark::DoNotOptimize(hit.size());
        benchmark::DoNotOptimize(next);
        if (frames.size() != 2000 || hit.isEmpty() || !next)
            state.SkipWithError("the frames, the marquee or the move came out wrong");
    }
}
BENCHMARK(BM_DesktopFramesMarqueeAndNearest)->Unit(benchmark::kMicrosecond);

} // namespace
