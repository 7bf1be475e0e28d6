// SPDX-License-Identifier: MIT
#include "library/LibraryBrowserModel.h"

#include "foundation/Sleeper.h"
#include "library/ArtLibraryKeeper.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace brivel {
namespace {

// 5,000 pieces over 100 worlds, every kind, with prompts and subject names as the painters write
// them. The search matches one world in twenty, so most pieces are tried on every field, the
// derived title included.
QList<LibraryItem> libraryBrowserBenchItems()
{
    const LibraryItemKind kinds[] = {
        LibraryItemKind::Wallpaper,     LibraryItemKind::DockObject,
        LibraryItemKind::ScenePainting, LibraryItemKind::FrameSwatch,
        LibraryItemKind::WidgetFrame,   LibraryItemKind::Badge,
        LibraryItemKind::TrashObject,   LibraryItemKind::MinimizedObject,
        LibraryItemKind::LivingLoop};
    const QDateTime start(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    QList<LibraryItem> items;
    items.reserve(5000);
    for (int i = 0; i < 5000; ++i) {
        LibraryItem item;
        item.id = QStringLiteral("%1").arg(i * 7919 % 5000, 64, 10, QLatin1Char('0'));
        item.kind = kinds[i % 9];
        const int world = i % 100;
        item.world = QStringLiteral("world%1").arg(world);
        item.worldName = world % 20 == 0 ? QStringLiteral("Golden Hour %1").arg(world)
                                         : QStringLiteral("Quiet Harbour %1").arg(world);
        if (item.kind == LibraryItemKind::DockObject)
            item.subjectName = QStringLiteral("a brass lantern, dented; with a handle");
        item.prompt = QStringLiteral("Style: loose watercolor with soft edges. Subject: an old "
                                     "lighthouse on a cliff with gulls over the water. Keep the "
                                     "sea calm and the sky pale. Piece %1")
                          .arg(i);
        item.wish = QStringLiteral("a calm harbour town at dusk");
        item.createdAt = start.addSecs(qint64(i) * 600);
        item.fileName = item.id + QStringLiteral(".png");
        items.append(item);
    }
    return items;
}

void BM_LibraryGroupsWithSearch(benchmark::State &state)
{
    QTemporaryDir dir;
    const ArtLibraryStore store(dir.path());
    store.save(ArtLibraryStore::Index{libraryBrowserBenchItems(), {}});
    TimerSleeper sleeper;
    ArtLibraryKeeper keeper(store, ArtLibraryImporter(store, ArtLibraryImporter::Roots{}), sleeper);
    LibraryBrowserModel model(keeper);
    model.setSearch(QStringLiteral("gold"));
    for (auto _ : state) {
        const QList<LibraryGroup> groups = model.groups();
        benchmark::DoNotOptimize(groups.size());
    }
}
BENCHMARK(BM_LibraryGroupsWithSearch)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brivel
