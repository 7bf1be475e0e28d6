// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopIconProvider.h"
#include "desktop/items/DesktopItemStore.h"
#include "desktop/items/DesktopSelection.h"
#include "desktop/items/LocalDesktopResources.h"
#include "look/DesktopAppearance.h"
#include "desktop/layer/DesktopIconGrid.h"
#include "desktop/layer/DesktopRootView.h"
#include "desktop/layer/DesktopSceneView.h"
#include "desktop/layer/DesktopWindowModel.h"
#include "platform/workspace/SystemWorkspace.h"
#include "symbols/AppIconResolver.h"
#include "wish/WishPillSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

const QRectF kIconsBenchFrame(0, 0, 1920, 1080);

/// `count` Desktop items of a few kinds, set by hand on a store that never reads a folder.
QList<brivel::DesktopItem> manyDesktopItems(int count)
{
    static const char *const kinds[] = {"txt", "pdf", "png", "md", "csv", "odt", "zip", "sh"};
    QList<brivel::DesktopItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        brivel::DesktopItem item;
        item.name = QStringLiteral("File %1.%2")
                        .arg(i, 5, 10, QLatin1Char('0'))
                        .arg(QLatin1String(kinds[i % 8]));
        item.displayName = item.name;
        item.url = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/") + item.name);
        items.append(item);
    }
    return items;
}

/// Notes when the grid is first painted with all `count` icons laid out and every icon on
/// screen ready to draw.
class ShownWatch final : public QObject
{
public:
    ShownWatch(const QElapsedTimer &clock, const brivel::DesktopIconGrid &grid, int count)
        : m_clock(clock)
        , m_grid(grid)
        , m_count(count)
    {
    }
    qint64 shownAt = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && shownAt < 0 && m_grid.iconCount() == m_count
            && !m_grid.isLayingOut() && !m_grid.isPreparing())
            shownAt = m_clock.elapsed();
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    const brivel::DesktopIconGrid &m_grid;
    const int m_count;
};

/// Least, middle and greatest of `values` as benchmark counters named `name`_min, _median, _max.
void reportSpread(benchmark::State &state, const char *name, QList<double> values)
{
    if (values.isEmpty())
        return;
    std::sort(values.begin(), values.end());
    const std::string prefix(name);
    state.counters[prefix + "_min"] = values.first();
    state.counters[prefix + "_median"] = values.at(values.size() / 2);
    state.counters[prefix + "_max"] = values.last();
}

// A primary 1920 × 1080 desktop, shown offscreen with the real layer (scene, grid, the system's
// file icons), is handed 10,000 Desktop items at once, as a scan delivers them. Measured: the
// time from the items' arrival until the grid is painted with every icon on screen drawn (the
// iteration time), and the longest turn of the event loop from the arrival until a second after
// that paint (a 1 ms timer notes every gap). Each figure is reported as the least, middle and
// greatest of the runs; the first run of the program is also reported alone (`cold_`): fonts,
// the icon theme and the heap are met for the first time then.
void BM_TenThousandDesktopIcons(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QList<brivel::DesktopItem> items = manyDesktopItems(count);
    static bool coldRun = true;
    QList<double> stalls;
    QList<double> shown;
    for (auto _ : state) {
        brivel::DesktopAppearance appearance(brivel::DesktopStyle::standard());
        brivel::DesktopSelection selection;
        brivel::DesktopItemStore store{QString(),
                                       std::make_shared<brivel::LocalDesktopResources>()};
        brivel::WishPillSettings pill{nullptr};
        brivel::SystemWorkspace workspace;
        brivel::AppIconResolver resolver;
        brivel::DesktopIconProvider icons(workspace, resolver);
        brivel::DesktopLayerContext context;
        context.appearance = &appearance;
        context.selection = &selection;
        context.store = &store;
        context.pill = &pill;
        context.icons = &icons;
        brivel::DesktopWindowModel model(
            brivel::ScreenGeometry{1, kIconsBenchFrame, kIconsBenchFrame}, true, false, 0, context);
        brivel::DesktopRootView root(model);
        root.resize(kIconsBenchFrame.size().toSize());
        root.show();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        brivel::DesktopIconGrid *grid = root.scene() ? root.scene()->iconGrid() : nullptr;
        if (!grid) {
            state.SkipWithError("the primary display has no icon grid");
            return;
        }

        QElapsedTimer clock;
        clock.start();
        ShownWatch watch(clock, *grid, count);
        grid->installEventFilter(&watch);
        qint64 lastTurn = 0;
        qint64 longest = 0;
        QTimer turns;
        turns.setTimerType(Qt::PreciseTimer);
        turns.setInterval(1);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - lastTurn);
            lastTurn = now;
        });
        turns.start();
        store.setItems(items);
        while (watch.shownAt < 0 && clock.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 painted = watch.shownAt;
        while (clock.elapsed() < painted + 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        turns.stop();
        grid->removeEventFilter(&watch);
        if (grid->iconCount() != count || grid->drawnURLs().isEmpty()) {
            state.SkipWithError("the icons are not laid out");
            return;
        }
        // BRIVEL_BENCH_PICTURES=<folder> keeps what the desktop showed, to look at.
        if (const QString folder = qEnvironmentVariable("BRIVEL_BENCH_PICTURES"); !folder.isEmpty())
            root.grab().save(QStringLiteral("%1/desktop-icons-%2.png").arg(folder).arg(count));
        state.SetIterationTime(painted / 1000.0);
        if (std::exchange(coldRun, false)) {
            state.counters["cold_shown_ms"] = double(painted);
            state.counters["cold_stall_ms"] = double(longest);
        }
        shown.append(double(painted));
        stalls.append(double(longest));
    }
    reportSpread(state, "shown_ms", shown);
    reportSpread(state, "stall_ms", stalls);
}
// 10,000 first, so that its first run is the program's cold one.
BENCHMARK(BM_TenThousandDesktopIcons)
    ->Arg(10000)
    ->Arg(10)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

} // namespace
