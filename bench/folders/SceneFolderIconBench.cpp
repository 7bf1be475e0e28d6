// SPDX-License-Identifier: MIT
#include "folders/SceneFolderIcon.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

brivel::FolderLook benchFolderLook(bool painting, bool swatch)
{
    brivel::FolderLook look;
    look.tokens = brivel::SceneFolderTokens::standard();
    if (painting) {
        QImage scene(512, 512, QImage::Format_RGBA8888_Premultiplied);
        QPainter painter(&scene);
        QLinearGradient sky(0, 0, 512, 512);
        sky.setColorAt(0, QColor(60, 110, 190));
        sky.setColorAt(1, QColor(230, 170, 90));
        painter.fillRect(scene.rect(), sky);
        look.vignette = scene;
    }
    if (swatch) {
        QImage material(256, 256, QImage::Format_RGBA8888_Premultiplied);
        material.fill(QColor(150, 110, 60));
        look.swatch = material;
    }
    return look;
}

// One 256 × 256 icon (the size the folder icons on disk are drawn at). `painting` changes its
// pixels every round, so the painting is scaled again each time as for a folder drawn the first
// time; the ground shadow is blurred once per size and reused.
void BM_SceneFolderIcon256(benchmark::State &state)
{
    brivel::FolderLook look = benchFolderLook(state.range(0) != 0, state.range(1) != 0);
    QImage canvas(256, 256, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (look.vignette)
            look.vignette->setPixel(0, 0, qRgba(0, 0, 0, 255)); // a new image for the caches
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        brivel::paintSceneFolderIcon(painter, QRectF(0, 0, 256, 256), look, true);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_SceneFolderIcon256)
    ->ArgNames({"painting", "swatch"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
