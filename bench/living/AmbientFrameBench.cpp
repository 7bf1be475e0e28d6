// SPDX-License-Identifier: MIT
#include "living/AmbientParticleField.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using brivel::AmbientEffect;
using brivel::AmbientIntensity;

// One frame of the high intensity over a 2560 × 1440 display, clearing the previous frame
// first, as the effect view does 30 times a second.
void BM_AmbientHighFrame(benchmark::State &state, AmbientEffect effect)
{
    const brivel::AmbientParticleField field(
        brivel::ThemeAmbient{effect, AmbientIntensity::High, {brivel::ThemeColor(1, 0.85, 0.6)}});
    QImage image(2560, 1440, QImage::Format_RGBA8888_Premultiplied);
    double seconds = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        field.paint(painter, QSizeF(image.size()), seconds);
        painter.end();
        seconds += 1.0 / 30;
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK_CAPTURE(BM_AmbientHighFrame, snow, AmbientEffect::Snow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AmbientHighFrame, rain, AmbientEffect::Rain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AmbientHighFrame, leaves, AmbientEffect::Leaves)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AmbientHighFrame, petals, AmbientEffect::Petals)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AmbientHighFrame, fireflies, AmbientEffect::Fireflies)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AmbientHighFrame, stars, AmbientEffect::Stars)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AmbientHighFrame, embers, AmbientEffect::Embers)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AmbientHighFrame, bubbles, AmbientEffect::Bubbles)
    ->Unit(benchmark::kMillisecond);

} // namespace
