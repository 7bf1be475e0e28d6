// SPDX-License-Identifier: MIT
#include "art/pixels/LightStrength.h"
#include "dock/shelf/DockLightPainter.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace brivel;

// A 900 × 900 lantern-like object: a dark body, and in the lit version a bright amber core.
QImage lightBenchObject(bool lit)
{
    QImage image(900, 900, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(60, 45, 35));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(150, 80, 600, 760), 80, 80);
    if (lit) {
        QRadialGradient core(QPointF(450, 450), 260);
        core.setColorAt(0, QColor(255, 240, 200));
        core.setColorAt(1, QColor(255, 150, 60));
        painter.setBrush(core);
        painter.drawEllipse(QPointF(450, 450), 240, 300);
    }
    return image;
}

// One attempt's pixel work on 1024 × 1024 canvases: fitting the object and the edit, the bright
// share, the alignment with its shift search, the brightness levels and the emission.
void BM_DockLightAttemptPixels(benchmark::State &state)
{
    const QImage object = lightBenchObject(false);
    const QImage edit = lightBenchObject(true);
    for (auto _ : state) {
        const std::optional<QImage> canvas = DockLightPainter::fitToCanvas(object);
        const std::optional<QImage> lit = DockLightPainter::fitToCanvas(edit);
        benchmark::DoNotOptimize(LightStrength::brightShare(*canvas));
        benchmark::DoNotOptimize(LightStrength::compareRenderings(*canvas, *lit));
        benchmark::DoNotOptimize(LightStrength::measure(*lit, *canvas));
        benchmark::DoNotOptimize(LightStrength::differenceImage(*lit, *canvas));
    }
}
BENCHMARK(BM_DockLightAttemptPixels)->Unit(benchmark::kMillisecond);

} // namespace
