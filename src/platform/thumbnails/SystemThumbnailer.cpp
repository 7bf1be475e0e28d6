// SPDX-License-Identifier: MIT
#include "platform/thumbnails/SystemThumbnailer.h"

#include <QFutureWatcher>
#include <QImageReader>
#include <QPointer>
#include <QtConcurrent>

#include <cmath>

namespace brivel {

namespace {

// A thumbnail is at most 1120 × 560 pixels; a file claiming to need more than this to decode
// at that size is refused rather than trusted.
constexpr int kThumbnailAllocationLimitMegabytes = 64;

} // namespace

QImage SystemThumbnailer::readThumbnail(const ThumbnailRequest &request)
{
    if (!(request.scale > 0) || request.maximumSize.isEmpty())
        return {};
    QImageReader reader(request.filePath);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kThumbnailAllocationLimitMegabytes);
    const QSize original = reader.size();
    if (!original.isValid() || original.isEmpty())
        return {};
    const QSizeF bound = request.maximumSize * request.scale;
    const QSize fitted = QSizeF(original).scaled(bound, Qt::KeepAspectRatio).toSize();
    // Never scaled up: a small picture is shown at its own size.
    if (fitted.width() < original.width() && !fitted.isEmpty())
        reader.setScaledSize(fitted);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(request.scale);
    return image;
}

void SystemThumbnailer::makeThumbnail(const ThumbnailRequest &request, QObject *context,
                                      std::function<void(QImage)> done)
{
    auto *watcher = new QFutureWatcher<QImage>(context);
    QObject::connect(watcher, &QFutureWatcher<QImage>::finished, watcher,
                     [watcher, done = std::move(done)] {
                         done(watcher->result());
                         watcher->deleteLater();
                     });
    watcher->setFuture(QtConcurrent::run([request] { return readThumbnail(request); }));
}

} // namespace brivel
