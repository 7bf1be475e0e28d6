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

// Two hundred framed files at the Desktop's size, each showing a picture of its own (a preview
// of its text), as a Desktop of many documents draws them; at 1x and 2x. The frames are the
// same for all of them, the pictures differ.
void BM_TwoHundredFramedFiles(benchmark::State &state)
{
    const double scale = double(state.range(0));
    brivel::FolderLook look = benchFolderLook(false, true);
    QList<QImage> previews;
    for (int i = 0; i < 200; ++i) {
        QImage preview(192, 256, QImage::Format_RGBA8888_Premultiplied);
        preview.fill(QColor(250, 248, 240));
        QPainter painter(&preview);
        painter.fillRect(QRect(16, 16 + i % 40, 160, 6), QColor(60, 60, 60));
        previews.append(preview);
    }
    QImage canvas(QSize(80, 80) * scale, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (QImage &preview : previews) {
            preview.setPixel(0, 0, qRgba(0, 0, 0, 255)); // a new image for the caches
            look.vignette = preview;
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(scale, scale);
            brivel::paintSceneFolderIcon(painter, QRectF(7, 7, 50.2, 50.2), look, false);
            painter.end();
            benchmark::DoNotOptimize(canvas.constBits());
        }
    }
}
BENCHMARK(BM_TwoHundredFramedFiles)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
