// SPDX-License-Identifier: MIT
#include "library/window/LibraryGridView.h"

#include "foundation/Sleeper.h"
#include "library/ArtLibraryKeeper.h"
#include "library/LibraryBrowserModel.h"
#include "library/LibraryThumbnails.h"
#include "library/window/LibraryScroll.h"
#include "platform/thumbnails/FakeThumbnailer.h"

#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace brivel {
namespace {

// 600 pieces over 30 worlds, every kind, with titles of one and two lines.
QList<LibraryItem> libraryGridBenchItems()
{
    const QList<LibraryItemKind> &kinds = libraryItemKinds();
    const QDateTime start(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    QList<LibraryItem> items;
    for (int i = 0; i < 600; ++i) {
        LibraryItem item;
        item.id = QStringLiteral("%1").arg(i, 64, 10, QLatin1Char('0'));
        item.kind = kinds[i % kinds.size()];
        item.world = QStringLiteral("world%1").arg(i % 30);
        item.worldName = QStringLiteral("Quiet Harbour %1").arg(i % 30);
        item.subjectName = i % 2 == 0
                               ? QStringLiteral("Lantern %1").arg(i)
                               : QStringLiteral("A brass lantern with a dented handle %1").arg(i);
        item.wish = QStringLiteral("a calm harbour town at dusk with gulls over the pale water");
        item.createdAt = start.addSecs(qint64(i) * 600);
        item.fileName = item.id + QStringLiteral(".png");
        items.append(item);
    }
    return items;
}

// One frame of scrolling the Library's grid by a page: 600 pieces at tile size 168 in a
// 1000 × 700 area, every thumbnail cached. A frame is the scroll, the tiles built or reused for
// the rows that come near, and the paint of the visible area at scale 2. Target: under 16 ms.
void BM_LibraryGridScrollPage(benchmark::State &state)
{
    QTemporaryDir dir;
    const ArtLibraryStore store(dir.path());
    const QList<LibraryItem> items = libraryGridBenchItems();
    store.save(ArtLibraryStore::Index{items, {}});
    TimerSleeper sleeper;
    ArtLibraryKeeper keeper(store, ArtLibraryImporter(store, ArtLibraryImporter::Roots{}), sleeper);
    LibraryBrowserModel model(keeper);
    FakeThumbnailer thumbnailer;
    LibraryThumbnails thumbnails(thumbnailer);
    for (const LibraryItem &item : items) {
        QImage picture(item.isBackground() ? QSize(560, 350) : QSize(280, 280),
                       QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor::fromHsv(item.id.right(3).toInt() % 360, 120, 200));
        thumbnails.store(item.id, picture);
    }
    LibraryGridView grid(model, thumbnails, {});
    grid.resize(1000, 700);
    grid.show();
    QScrollBar *bar = grid.scroll()->verticalScrollBar();
    QWidget *viewport = grid.scroll()->viewport();
    QPixmap frame(viewport->size() * 2);
    frame.setDevicePixelRatio(2);
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        frame.fill(Qt::black);
        viewport->render(&frame);
    }
}
BENCHMARK(BM_LibraryGridScrollPage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brivel
