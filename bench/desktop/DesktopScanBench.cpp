// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopArrangement.h"
#include "desktop/items/DesktopDirectoryScanner.h"
#include "desktop/items/DesktopGridLayout.h"
#include "desktop/items/LocalDesktopResources.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// One rescan of a 10 000-item Desktop (listing, lstat, MIME type by name, sort) and the
// placement of its items on a 2560 × 1440 display's grid, as a rescan followed by a redraw does.
void BM_DesktopScanAndPlacement(benchmark::State &state)
{
    QTemporaryDir home;
    const QString desktop = home.filePath(QStringLiteral("Desktop"));
    QDir().mkpath(desktop);
    const char *extensions[] = {"txt", "pdf", "png", "json", "zip", "mp3", "odt", "sh"};
    for (int i = 0; i < 10000; ++i) {
        QFile file(QStringLiteral("%1/File %2.%3")
                       .arg(desktop)
                       .arg(i)
                       .arg(QString::fromLatin1(extensions[i % 8])));
        file.open(QIODevice::WriteOnly);
    }
    // No saved layout file: every item takes free cells, the most work placement does.
    brivel::DesktopArrangement arrangement{
        brivel::DesktopLayoutPersistence(home.filePath(QStringLiteral("desktop-layout.json")))};
    brivel::DesktopGridLayout grid;
    grid.contentRect = QRectF(0, 25, 2560, 1415);
    grid.cellSize = QSizeF(100, 104);
    grid.spacing = QSizeF(4, 8);
    const brivel::LocalDesktopResources reader;

    for (auto _ : state) {
        const brivel::DesktopScan scan = brivel::DesktopDirectoryScanner::scan(desktop, reader);
        const brivel::GridAssignment placed = arrangement.placement(scan.items, grid);
        benchmark::DoNotOptimize(placed.slots.size());
        if (scan.items.size() != 10000)
            state.SkipWithError("the scan missed files");
    }
}
BENCHMARK(BM_DesktopScanAndPlacement)->Unit(benchmark::kMillisecond);

} // namespace
