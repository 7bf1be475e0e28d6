// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopItemStore.h"
#include "desktop/items/DesktopSelection.h"
#include "desktop/items/LocalDesktopResources.h"
#include "look/DesktopAppearance.h"
#include "desktop/layer/DesktopIconGrid.h"
#include "desktop/layer/DesktopRootView.h"
#include "desktop/layer/DesktopSceneView.h"
#include "living/LivingOfferChip.h"
#include "wish/WishPillView.h"
#include "desktop/layer/DesktopWindowModel.h"
#include "wallpaper/WallpaperImageCache.h"
#include "wallpaper/WallpaperRendering.h"
#include "foundation/Sleeper.h"
#include "recipe/ThemeArtwork.h"
#include "wish/WishPillSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

const QRectF kBenchFrame(0, 0, 2560, 1440);

/// `count` Desktop items set by hand on a store that never reads a folder.
QList<brivel::DesktopItem> benchItems(int count)
{
    QList<brivel::DesktopItem> items;
    for (int i = 0; i < count; ++i) {
        brivel::DesktopItem item;
        item.name = QStringLiteral("Document %1.txt").arg(i);
        item.url = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/") + item.name);
        items.append(item);
    }
    return items;
}

/// `count` Desktop items and the Rare Zida always shown, as a context for a primary display.
struct BenchDesktop
{
    explicit BenchDesktop(int count)
    {
        store.setItems(benchItems(count));
        pill.updateMode(brivel::WishPillMode::Always);
        context.store = &store;
        context.pill = &pill;
    }

    brivel::DesktopItemStore store{QString(), std::make_shared<brivel::LocalDesktopResources>()};
    brivel::WishPillSettings pill{nullptr};
    brivel::DesktopLayerContext context;
};

class NoRenderer final : public brivel::WallpaperRendering
{
public:
    std::optional<QImage> render(const brivel::ThemeWallpaper &, int, int, double) const override
    {
        return std::nullopt;
    }
};

// 400 items on a 2560 × 1440 primary display, more than the standard grid holds: the fitting
// walks several candidates, each a full scene layout.
void BM_FittedStyleAndSceneLayout(benchmark::State &state)
{
    const BenchDesktop desktop(400);
    const brivel::DesktopWindowModel model(brivel::ScreenGeometry{1, kBenchFrame, kBenchFrame},
                                           true, false, 0, desktop.context);
    const brivel::DesktopStyle &style = brivel::DesktopStyle::standard();
    for (auto _ : state) {
        const brivel::DesktopStyle fitted = model.fittedStyle(style);
        benchmark::DoNotOptimize(model.sceneLayout(fitted));
    }
}
BENCHMARK(BM_FittedStyleAndSceneLayout)->Unit(benchmark::kMillisecond);

// One paint of a whole 2560 × 1440 desktop window over its painted wallpaper, at scale 1.
void BM_PaintDesktopWindow(benchmark::State &state)
{
    QImage painting(2560, 1440, QImage::Format_RGBA8888_Premultiplied);
    {
        QPainter painter(&painting);
        QLinearGradient gradient(0, 0, 2560, 1440);
        gradient.setColorAt(0, QColor(30, 60, 110));
        gradient.setColorAt(1, QColor(220, 140, 70));
        painter.fillRect(painting.rect(), gradient);
    }
    auto artwork = std::make_shared<brivel::ThemeArtwork>(QStringLiteral("bench"), painting,
                                                          QMap<brivel::IconCategory, QImage>{},
                                                          brivel::ArtAnalysis{});
    brivel::WallpaperImageCache cache(std::make_shared<NoRenderer>());
    {
        auto preparing = cache.prepareArt(artwork, kBenchFrame.size());
        QElapsedTimer waited;
        waited.start();
        while (!cache.cachedArt(artwork->id(), kBenchFrame.size()) && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    brivel::DesktopStyle style = brivel::DesktopStyle::standard();
    style.artwork = artwork;
    brivel::DesktopAppearance appearance(style);
    brivel::TimerSleeper sleeper;
    BenchDesktop desktop(40);
    desktop.context.appearance = &appearance;
    desktop.context.wallpapers = &cache;
    desktop.context.sleeper = &sleeper;
    brivel::DesktopWindowModel model(brivel::ScreenGeometry{1, kBenchFrame, kBenchFrame}, true,
                                     false, 0, desktop.context);
    brivel::DesktopRootView root(model);
    root.resize(kBenchFrame.size().toSize());
    QCoreApplication::processEvents();
    QImage target(root.size(), QImage::Format_RGBA8888_Premultiplied);
    target.fill(Qt::transparent);
    root.render(&target, {}, {}, QWidget::DrawChildren);
    if (target.pixelColor(1280, 720).alpha() != 255) {
        state.SkipWithError("the painted wallpaper is not on screen");
        return;
    }
    for (auto _ : state) {
        root.render(&target, {}, {}, QWidget::DrawChildren);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintDesktopWindow)->Unit(benchmark::kMillisecond);

// One paint of the desktop group of a 2560 × 1440 primary display holding 200 icons (system
// pictures, two selected, names below), at scale 1.
void BM_PaintDesktopGroupWithIcons(benchmark::State &state)
{
    brivel::DesktopAppearance appearance(brivel::DesktopStyle::standard());
    brivel::DesktopSelection selection;
    BenchDesktop desktop(200);
    desktop.context.appearance = &appearance;
    desktop.context.selection = &selection;
    const QList<brivel::DesktopItem> &items = desktop.store.items();
    selection.setSelectedURLs({items.at(0).url, items.at(7).url});
    brivel::DesktopWindowModel model(brivel::ScreenGeometry{1, kBenchFrame, kBenchFrame}, true,
                                     false, 0, desktop.context);
    brivel::DesktopSceneView scene(model);
    scene.resize(kBenchFrame.size().toSize());
    QCoreApplication::processEvents();
    QWidget *group = scene.desktopGroup();
    if (!group || !scene.iconGrid() || scene.iconGrid()->iconCount() != 200) {
        state.SkipWithError("the 200 icons are not laid out");
        return;
    }
    QImage target(group->size(), QImage::Format_RGBA8888_Premultiplied);
    target.fill(Qt::transparent);
    group->render(&target, {}, {}, QWidget::DrawChildren);
    const QPoint last = scene.iconGrid()->artworkRect(items.last().url).center().toPoint();
    if (target.pixelColor(scene.iconGrid()->mapTo(group, last)).alpha() == 0) {
        state.SkipWithError("the icons are not on screen");
        return;
    }
    for (auto _ : state) {
        target.fill(Qt::transparent);
        group->render(&target, {}, {}, QWidget::DrawChildren);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintDesktopGroupWithIcons)->Unit(benchmark::kMillisecond);

} // namespace
