// SPDX-License-Identifier: MIT
#include "folders/FolderArtCheck.h"

#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

// A painted 2304 × 1440 wallpaper: a gradient under many overlapping coloured discs.
QImage benchArtWallpaper()
{
    QImage wallpaper(2304, 1440, QImage::Format_RGBA8888_Premultiplied);
    QPainter painter(&wallpaper);
    QLinearGradient sky(0, 0, 2304, 1440);
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(1, QColor(220, 180, 90));
    painter.fillRect(wallpaper.rect(), sky);
    painter.setPen(Qt::NoPen);
    QRandomGenerator random(11);
    for (int i = 0; i < 200; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 80 + random.bounded(170),
                                         40 + random.bounded(215)));
        const int side = 40 + random.bounded(300);
        painter.drawEllipse(random.bounded(2304), random.bounded(1440), side,
                            side * (50 + random.bounded(100)) / 100);
    }
    return wallpaper;
}

// Twelve 384² paintings of their own, none of them in the wallpaper: the search runs every scale.
QList<QImage> benchArtPaintings()
{
    QList<QImage> paintings;
    QRandomGenerator random(5);
    for (int i = 0; i < 12; ++i) {
        QImage painting(384, 384, QImage::Format_RGBA8888_Premultiplied);
        QPainter painter(&painting);
        QLinearGradient ground(0, 0, 0, 384);
        ground.setColorAt(0, QColor::fromHsv(i * 30, 120, 230));
        ground.setColorAt(1, QColor::fromHsv(i * 30 + 15, 200, 70));
        painter.fillRect(painting.rect(), ground);
        painter.setPen(Qt::NoPen);
        for (int d = 0; d < 6; ++d) {
            painter.setBrush(QColor::fromHsv(random.bounded(360), 200, 200));
            painter.drawEllipse(random.bounded(300), random.bounded(300), 40 + random.bounded(120),
                                40 + random.bounded(120));
        }
        paintings.append(painting);
    }
    return paintings;
}

void BM_ForeignPaintings(benchmark::State &state)
{
    const QImage wallpaper = benchArtWallpaper();
    const QList<QImage> paintings = benchArtPaintings();
    for (auto _ : state) {
        auto foreign = brivel::FolderArtCheck::foreignPaintings(paintings, wallpaper, {});
        benchmark::DoNotOptimize(foreign);
    }
}
BENCHMARK(BM_ForeignPaintings)->Unit(benchmark::kMillisecond);

} // namespace
