// SPDX-License-Identifier: MIT
#include "living/LivingLightWallpaperLayer.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// One frame of the light layer over a 2560 × 1440 display with a lively breathe glow of the
// size a new glow gets, clearing the previous frame first as the layer's backing store does,
// stepping through the play at 30 frames a second.
void BM_LivingLightBreatheFrame(benchmark::State &state)
{
    const brivel::LivingLightGlow glow{brivel::LivingLightEffect::Breathe, 0.42, 0.31, 28.0 / 2560};
    const brivel::ThemeColor highlight(1, 0.82, 0.55);
    QImage image(2560, 1440, QImage::Format_RGBA8888_Premultiplied);
    double seconds = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        brivel::LivingLightWallpaperLayer::paintGlow(painter, QSizeF(image.size()), glow,
                                                     brivel::LivingLightIntensity::Lively,
                                                     highlight, seconds);
        painter.end();
        seconds = seconds >= 4 ? 0 : seconds + 1.0 / 30;
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_LivingLightBreatheFrame)->Unit(benchmark::kMillisecond);

} // namespace
