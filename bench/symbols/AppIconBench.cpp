// SPDX-License-Identifier: MIT
#include "look/DesktopStyle.h"
#include "symbols/AppIconPaintingFrame.h"
#include "symbols/AppIconResolver.h"
#include "symbols/AppIconTinter.h"
#include "symbols/AppSymbolActivity.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace brivel;

QImage benchIcon(int i)
{
    QImage image(256, 256, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((i * 37) % 360, 180, 220));
    painter.drawRoundedRect(QRectF(24, 24, 208, 208), 40, 40);
    painter.end();
    return image;
}

struct BenchDock
{
    QList<QString> paths;
    QList<PaintedImage> icons;
    DesktopStyle style;
};

BenchDock benchDock(DockAppIconStyle look)
{
    BenchDock dock;
    dock.style = DesktopStyle::standard();
    dock.style.dock.appIcons.style = look;
    dock.style.dock.appIcons.tint = DockTintEffect::Glow;
    QMap<QString, QImage> objects;
    for (int i = 0; i < 40; ++i) {
        dock.paths.append(QStringLiteral("/opt/bench/app%1.desktop").arg(i));
        dock.icons.append(PaintedImage(benchIcon(i)));
        if (i % 2 == 0)
            objects.insert(dock.paths.last(), benchIcon(i + 1));
    }
    dock.style.appSymbols = std::make_shared<const AppSymbolSet>(QString(64, u'b'), objects,
                                                                 QMap<AppSymbolCategory, QImage>());
    return dock;
}

// One Dock redraw of 40 app tiles once every app is described and every tint is cached.
void resolveDock(benchmark::State &state, DockAppIconStyle look)
{
    BenchDock dock = benchDock(look);
    AppIconResolver resolver;
    for (qsizetype i = 0; i < dock.paths.size(); ++i)
        resolver.appIcon(dock.icons.at(i), dock.paths.at(i), dock.style);
    for (auto _ : state) {
        for (qsizetype i = 0; i < dock.paths.size(); ++i)
            benchmark::DoNotOptimize(
                resolver.appIcon(dock.icons.at(i), dock.paths.at(i), dock.style));
    }
}

void BM_AppIcon40PaintedWarm(benchmark::State &state)
{
    resolveDock(state, DockAppIconStyle::Painted);
}
BENCHMARK(BM_AppIcon40PaintedWarm)->Unit(benchmark::kMicrosecond);

void BM_AppIcon40TintedWarm(benchmark::State &state)
{
    resolveDock(state, DockAppIconStyle::Tinted);
}
BENCHMARK(BM_AppIcon40TintedWarm)->Unit(benchmark::kMicrosecond);

// One glow tint of a 256 × 256 icon, never cached.
void BM_GlowTintUncached(benchmark::State &state)
{
    const QImage icon = benchIcon(3);
    const DockTintColors colors{ThemeColor(0.1, 0.1, 0.2, 1), ThemeColor(1, 0.9, 0.6, 1),
                                ThemeColor(0.4, 0.7, 1, 1)};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            AppIconTinter::applyDockTint(icon, DockTintEffect::Glow, colors, 0.45));
}
BENCHMARK(BM_GlowTintUncached)->Unit(benchmark::kMillisecond);

// One frame of the glow around a Dock tile whose object is being painted, drawn as a window
// draws it (Format_ARGB32_Premultiplied) at a place between pixels: every tile being painted is
// drawn like this each frame of the breath, while a wish paints its objects.
void BM_PaintingFrameOfATile(benchmark::State &state)
{
    ThemedIcon icon;
    icon.isPainted = true;
    icon.isOwnSymbol = true;
    icon.painting = std::make_shared<AppSymbolActivity>();
    icon.painting->startPainting(QStringList{QStringLiteral("app")});
    const AppIconPaintingFrame frame{icon, ThemeColor(0.9, 0.6, 0.2), {}};
    QImage window(160, 160, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        window.fill(Qt::transparent);
        QPainter painter(&window);
        frame.paint(painter, QRectF(16.4, 16.4, 128, 128));
    }
}
BENCHMARK(BM_PaintingFrameOfATile)->Unit(benchmark::kMicrosecond);

} // namespace
