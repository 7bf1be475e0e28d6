// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetFramePainter.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A painted frame as the image model returns it: a band on a transparent ground around a calm
// panel, with the frame not quite reaching the edges.
QImage paintedFrameForBench()
{
    QImage image(1024, 640, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(24, 20, 976, 600), QColor(130, 90, 50));
    painter.fillRect(QRect(104, 100, 816, 440), QColor(238, 228, 205));
    return image;
}

// Finding the frame in a 1024 × 640 picture and measuring its centre. Target: under 10 ms.
void BM_WidgetFrameCropAndMeasure(benchmark::State &state)
{
    const QImage picture = paintedFrameForBench();
    for (auto _ : state) {
        const std::optional<QImage> cropped = brivel::WidgetFramePainter::cropToFrame(picture);
        const auto center = brivel::WidgetFramePainter::measureCenter(cropped.value_or(picture));
        benchmark::DoNotOptimize(center.variation);
    }
}
BENCHMARK(BM_WidgetFrameCropAndMeasure)->Unit(benchmark::kMillisecond);

} // namespace
