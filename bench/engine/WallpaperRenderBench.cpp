// SPDX-License-Identifier: MIT
#include "wallpaper/WallpaperRenderer.h"

#include <benchmark/benchmark.h>

namespace {

using namespace brivel;

// A 3840 × 2160 screen's drawn wallpaper as the cache renders it (1920 × 1080 points at 2
// pixels per point), with every full-area step a rich wallpaper has (a four-colour mesh, a
// starfield, the vignette and the grain).
void BM_WallpaperRenderMeshStarsVignetteGrain(benchmark::State &state)
{
    ThemeWallpaper wallpaper;
    wallpaper.kind = WallpaperKind::MeshGradient;
    wallpaper.colors = {ThemeColor(0.08, 0.10, 0.32), ThemeColor(0.45, 0.16, 0.52),
                        ThemeColor(0.95, 0.55, 0.35), ThemeColor(0.12, 0.35, 0.45)};
    wallpaper.pattern = WallpaperPattern::Stars;
    wallpaper.patternColor = ThemeColor(1, 0.97, 0.9, 0.9);
    wallpaper.vignette = 0.6;
    wallpaper.grain = 0.25;
    const WallpaperRenderer renderer;
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.render(wallpaper, 3840, 2160, 2));
}
// Real time: the raster engine spreads large fills over helper threads, which the main thread's
// CPU time would not count. Pin the process to one core to measure the one-core figure.
BENCHMARK(BM_WallpaperRenderMeshStarsVignetteGrain)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
