// SPDX-License-Identifier: MIT
#include "art/palette/PaletteExtractor.h"

#include "TestPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

namespace {

using namespace brivel;

// A painted wallpaper as the pipeline decodes it: 2304 × 1440, opaque, colour everywhere (a
// diagonal dusk gradient with a few soft glows), so no pixel run is uniform.
QImage wallpaper()
{
    QImage picture = test::canvas(2304, 1440, Qt::black);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 2304, 1440);
    sky.setColorAt(0, QColor(20, 30, 90));
    sky.setColorAt(0.45, QColor(200, 80, 120));
    sky.setColorAt(0.7, QColor(250, 180, 60));
    sky.setColorAt(1, QColor(30, 60, 40));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(Qt::NoPen);
    const QPointF glows[] = {{400, 300}, {1700, 500}, {1150, 1100}, {2000, 1300}};
    for (const QPointF &centre : glows) {
        QRadialGradient glow(centre, 420);
        glow.setColorAt(0, QColor(255, 240, 200, 200));
        glow.setColorAt(1, QColor(255, 240, 200, 0));
        painter.setBrush(glow);
        painter.drawEllipse(centre, 420, 420);
    }
    painter.end();
    // Decoded JPEGs arrive as opaque 32-bit pictures.
    return picture.convertToFormat(QImage::Format_RGB32);
}

void BM_PaletteAnalyzeWallpaper(benchmark::State &state)
{
    const QImage picture = wallpaper();
    for (auto _ : state)
        benchmark::DoNotOptimize(PaletteExtractor::analyze(picture, GridAlignment::Right, 0.25));
}
BENCHMARK(BM_PaletteAnalyzeWallpaper)->Unit(benchmark::kMillisecond);

} // namespace
