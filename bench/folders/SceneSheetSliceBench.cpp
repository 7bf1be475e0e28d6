// SPDX-License-Identifier: MIT
#include "folders/SceneVignetteSlicer.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A 1024² sheet of four bordered, colourful paintings, the size the image model returns.
QImage benchSceneSheet()
{
    QImage sheet(1024, 1024, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(QColor(245, 242, 234));
    QPainter painter(&sheet);
    for (int i = 0; i < 4; ++i) {
        const QRect inner((i % 2) * 512 + 60, (i / 2) * 512 + 60, 392, 392);
        QLinearGradient gradient(inner.topLeft(), inner.bottomRight());
        gradient.setColorAt(0, QColor::fromHsv(i * 80, 200, 240));
        gradient.setColorAt(1, QColor::fromHsv(i * 80 + 40, 220, 60));
        painter.fillRect(inner, gradient);
        painter.setBrush(QColor(20, 20, 60));
        painter.drawEllipse(inner.adjusted(100 + i * 10, 120, -120, -100 + i * 10));
    }
    return sheet;
}

void BM_SliceSceneSheet(benchmark::State &state)
{
    const QImage sheet = benchSceneSheet();
    for (auto _ : state) {
        auto result = brivel::SceneVignetteSlicer::slice(sheet, 2, 2, {});
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_SliceSceneSheet)->Unit(benchmark::kMillisecond);

} // namespace
