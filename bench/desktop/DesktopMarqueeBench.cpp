// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopArrangement.h"
#include "desktop/items/DesktopItemActions.h"
#include "desktop/items/DesktopItemStore.h"
#include "desktop/items/DesktopLayoutPersistence.h"
#include "desktop/items/DesktopSelection.h"
#include "desktop/items/LocalDesktopResources.h"
#include "foundation/NoticePresenting.h"
#include "platform/workspace/FakeWorkspace.h"
#include "support/FakePrompter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class SilentBenchNotices final : public brivel::NoticePresenting
{
public:
    void present(const QString &, const QString &) override {}
};

// One marquee step of the item actions over 2000 Desktop items on a 2560 × 1440 display: the
// placement from the saved layout, the frame map, the hit test and the new selection, with
// Shift held over a selection from before the drag. Target: under 2 ms.
void BM_DesktopMarqueeStep(benchmark::State &state)
{
    QTemporaryDir folder;
    brivel::DesktopItemStore store(folder.path(),
                                   std::make_shared<brivel::LocalDesktopResources>());
    QList<brivel::DesktopItem> items;
    for (int i = 0; i < 2000; ++i) {
        brivel::DesktopItem item;
        item.name = QStringLiteral("Document %1.txt").arg(i);
        item.displayName = item.name;
        item.url = QUrl::fromLocalFile(folder.path() + QLatin1Char('/') + item.name);
        items.append(item);
    }
    store.setItems(items);
    brivel::DesktopArrangement arrangement(
        brivel::DesktopLayoutPersistence(folder.filePath(QStringLiteral("desktop-layout.json"))));
    brivel::DesktopSelection selection;
    brivel::FakeWorkspace workspace;
    brivel::test::FakePrompter prompter;
    SilentBenchNotices notices;
    brivel::DesktopItemActions actions({QUrl::fromLocalFile(folder.path()),
                                        &store,
                                        &arrangement,
                                        &selection,
                                        nullptr,
                                        &workspace,
                                        &prompter,
                                        &notices,
                                        nullptr,
                                        QUrl(),
                                        {},
                                        {}});
    brivel::DesktopGridLayout grid;
    grid.contentRect = QRectF(0, 25, 2560, 1415);
    grid.cellSize = QSizeF(48, 48);
    grid.spacing = QSizeF(4, 4);
    actions.setMarqueeBase({items.first().url, items.last().url});
    QRectF marquee(640, 360, 1280, 720);

    for (auto _ : state) {
        // A drag moves the band a little each step; an unchanged one would skip the notices.
        marquee.adjust(0, 0, 1, 0);
        actions.updateMarquee(brivel::SelectionMode::Extend, grid, marquee);
        if (selection.selectedURLs().size() < 3)
            state.SkipWithError("the marquee selected nothing");
    }
}
BENCHMARK(BM_DesktopMarqueeStep)->Unit(benchmark::kMicrosecond);

} // namespace
