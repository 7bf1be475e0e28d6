// SPDX-License-Identifier: MIT
#include "art/pipeline/ArtImageScaler.h"
#include "wallpaper/WallpaperImageCache.h"
#include "wallpaper/LivingFraming.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

namespace {

// A painting with detail everywhere, so the smooth scaling does real work on every pixel.
QImage benchPainting()
{
    QImage image(2304, 1440, QImage::Format_RGBA8888_Premultiplied);
    QPainter painter(&image);
    QRadialGradient glow(QPointF(900, 500), 1600);
    glow.setColorAt(0, QColor(250, 210, 140));
    glow.setColorAt(1, QColor(30, 40, 90));
    painter.fillRect(image.rect(), glow);
    for (int i = 0; i < 400; ++i)
        painter.fillRect((i * 197) % 2304, (i * 131) % 1440, 60, 40,
                         QColor::fromHsv(i % 360, 160, 200, 140));
    return image;
}

// What the cache's painted-wallpaper job does for a 2560 × 1440 display at 1x: the pixel size,
// the focus anchor, then the aspect-fill and crop.
void BM_ScalePaintingForA2560By1440Display(benchmark::State &state)
{
    const QImage painting = benchPainting();
    const QSizeF display(2560, 1440);
    const QSize pixels = *brivel::WallpaperImageCache::pixelSize(display, 1);
    const brivel::LivingFraming framing{QSizeF(painting.size()), QRectF(0.3, 0.2, 0.4, 0.3)};
    for (auto _ : state) {
        const double anchor = framing.verticalAnchor(QSizeF(pixels));
        QImage scaled = brivel::ArtImageScaler::scale(painting, pixels.width(), pixels.height(),
                                                      anchor);
        benchmark::DoNotOptimize(scaled);
    }
}
BENCHMARK(BM_ScalePaintingForA2560By1440Display)->Unit(benchmark::kMillisecond);

} // namespace
