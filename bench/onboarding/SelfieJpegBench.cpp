// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/SelfieStore.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

namespace {

// A camera-sized photo with smooth gradients and some detail, as a JPEG encoder meets them.
QImage cameraSizedPhoto()
{
    QImage image(4032, 3024, QImage::Format_RGB32);
    QPainter painter(&image);
    QRadialGradient light(QPointF(1800, 1200), 2600);
    light.setColorAt(0, QColor(240, 210, 180));
    light.setColorAt(1, QColor(40, 60, 90));
    painter.fillRect(image.rect(), light);
    painter.setPen(QPen(QColor(20, 20, 20), 6));
    for (int i = 0; i < 120; ++i)
        painter.drawLine(i * 34, 0, 4032 - i * 21, 3024);
    return image;
}

void BM_SelfieJpegData(benchmark::State &state)
{
    const QImage photo = cameraSizedPhoto();
    for (auto _ : state) {
        std::optional<QByteArray> jpeg = brivel::SelfieStore::jpegData(photo);
        benchmark::DoNotOptimize(jpeg);
    }
}
BENCHMARK(BM_SelfieJpegData)->Unit(benchmark::kMillisecond);

} // namespace
