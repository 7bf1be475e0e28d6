// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShelfPainter.h"
#include "dock/shelf/ShelfCanvas.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A long stone shelf (1600 × 70 points: 3294 speckles) painted from scratch at device pixel
// ratio 2, as a canvas without a cache repaints it on every draw. Target: under 5 ms on one core.
void BM_StoneShelfSurface(benchmark::State &state)
{
    brivel::DockStyle style = brivel::DockStyle::standard();
    style.shelf = brivel::DockShelf::Stone;
    style.shelfColor = brivel::ThemeColor(0.55, 0.53, 0.5);
    style.trimColor = brivel::ThemeColor(0.8, 0.78, 0.74);
    const brivel::DockShelfPainter painter(style, 1600, 70);
    QImage image(QSize(1600, 70) * 2, QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter qpainter(&image);
        {
            brivel::PainterShelfCanvas canvas(qpainter);
            painter.paint(canvas);
        }
        qpainter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_StoneShelfSurface)->Unit(benchmark::kMillisecond);

} // namespace
