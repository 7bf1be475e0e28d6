// SPDX-License-Identifier: MIT
#include "userfiles/ImageFilePreviews.h"
#include "userfiles/PreviewFingerprint.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A 4000 × 3000 photo on the Desktop: its thumbnail as the previews make it (type by name, a
// guarded read, a decode scaled to fit 384 pixels) and the fingerprint of that thumbnail.
void BM_PhotoThumbnailAndFingerprint(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Holiday.jpg"));
    {
        // Gradients with noise compress like a photograph, not like a flat fill.
        QImage photo(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient sky(0, 0, 4000, 3000);
        sky.setColorAt(0, QColor(40, 90, 180));
        sky.setColorAt(1, QColor(230, 170, 90));
        painter.fillRect(photo.rect(), sky);
        painter.end();
        QRandomGenerator noise(7);
        for (int y = 0; y < photo.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                const int jitter = int(noise.bounded(24)) - 12;
                const QRgb c = line[x];
                line[x] = qRgb(qBound(0, qRed(c) + jitter, 255), qBound(0, qGreen(c) + jitter, 255),
                               qBound(0, qBlue(c) + jitter, 255));
            }
        }
        if (!photo.save(path, "jpeg", 90)) {
            state.SkipWithError("could not write the photo");
            return;
        }
    }
    const QUrl url = QUrl::fromLocalFile(path);

    for (auto _ : state) {
        const std::optional<QImage> thumbnail = brivel::ImageFilePreviews::quickPreviewThumbnail(
            url);
        if (!thumbnail) {
            state.SkipWithError("no thumbnail");
            return;
        }
        const brivel::PreviewFingerprint fingerprint = brivel::PreviewFingerprint::make(*thumbnail);
        benchmark::DoNotOptimize(fingerprint.pixels.data());
    }
}
BENCHMARK(BM_PhotoThumbnailAndFingerprint)->Unit(benchmark::kMillisecond);

} // namespace
