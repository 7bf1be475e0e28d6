// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolCoordinator.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A rounded object of its own colour on a transparent 256-pixel square, as a cutter leaves it.
QImage recutBenchObject(int index, int inset)
{
    QImage image(256, 256, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((index * 37) % 360, 120 + (index * 13) % 120, 200));
    painter.drawRoundedRect(QRectF(inset, inset + index % 7, 256 - 2 * inset, 200 - 2 * inset), 30,
                            30);
    return image;
}

// 24 stored objects matched to the 60 pieces of their sheets: fingerprints and all comparisons.
void BM_RecutMatch24ObjectsTo60Pieces(benchmark::State &state)
{
    QMap<QString, QImage> objects;
    for (int i = 0; i < 24; ++i)
        objects.insert(QStringLiteral("app.%1").arg(i), recutBenchObject(i, 24));
    QList<QImage> pieces;
    for (int i = 0; i < 60; ++i)
        pieces.append(recutBenchObject(i, 16));
    for (auto _ : state) {
        const QMap<QString, QImage> matched = brivel::AppSymbolCoordinator::matchObjectsToPieces(
            objects, pieces);
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(BM_RecutMatch24ObjectsTo60Pieces)->Unit(benchmark::kMillisecond);

} // namespace
