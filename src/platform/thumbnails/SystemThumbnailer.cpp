// SPDX-License-Identifier: MIT
#include "platform/thumbnails/SystemThumbnailer.h"

#include <QFutureWatcher>
#include <QImageReader>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtConcurrent>

#include <chrono>
#include <cmath>

namespace brivel {

namespace {

// A thumbnail is at most 1120 × 560 pixels; a file claiming to need more than this to decode
// at that size is refused rather than trusted.
constexpr int kThumbnailAllocationLimitMegabytes = 64;
// A loop that shows no picture by then is taken as one that never will.
constexpr std::chrono::seconds kLoopFrameTimeout{10};

// The pixel size of a thumbnail of a picture of `original` pixels: fitted inside the request,
// its aspect kept, never larger than the picture itself.
QSize thumbnailPixelSize(QSize original, const ThumbnailRequest &request)
{
    const QSize fitted =
        QSizeF(original).scaled(request.maximumSize * request.scale, Qt::KeepAspectRatio).toSize();
    return fitted.width() < original.width() && !fitted.isEmpty() ? fitted : original;
}

// Plays a loop without sound until its first picture arrives, answers with that picture and
// goes away. A child of the caller's context, so a context destroyed first takes it along before
// it can answer.
class LoopFirstFrame final : public QObject
{
public:
    LoopFirstFrame(const ThumbnailRequest &request, QObject *context,
                   std::function<void(QImage)> done)
        : QObject(context)
        , m_request(request)
        , m_done(std::move(done))
        , m_player(new QMediaPlayer(this))
        , m_sink(new QVideoSink(this))
    {
        // No audio output is attached: the player makes no sound at all.
        m_player->setVideoSink(m_sink);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            const QImage picture = frame.toImage();
            if (!picture.isNull())
                finish(picture);
        });
        connect(m_player, &QMediaPlayer::errorOccurred, this, [this] { finish({}); });
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus status) {
                    if (status == QMediaPlayer::InvalidMedia || status == QMediaPlayer::EndOfMedia)
                        finish({});
                });
        QTimer::singleShot(kLoopFrameTimeout, this, [this] { finish({}); });
        m_player->setSource(QUrl::fromLocalFile(request.filePath));
        m_player->play();
    }

private:
    void finish(const QImage &frame)
    {
        if (!m_done)
            return;
        const std::function<void(QImage)> done = std::exchange(m_done, nullptr);
        m_player->stop();
        // Not deleted at once: the player or the sink may be the one signalling now.
        deleteLater();
        QImage thumbnail;
        if (!frame.isNull()) {
            thumbnail = frame.scaled(thumbnailPixelSize(frame.size(), m_request),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            thumbnail.setDevicePixelRatio(m_request.scale);
        }
        done(thumbnail);
    }

    ThumbnailRequest m_request;
    std::function<void(QImage)> m_done;
    QMediaPlayer *m_player;
    QVideoSink *m_sink;
};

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
    // Scaled while decoding; a small picture is shown at its own size.
    const QSize fitted = thumbnailPixelSize(original, request);
    if (fitted != original)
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
    // A moving loop shows its first frame; the media player lives on the GUI thread.
    if (request.scale > 0 && !request.maximumSize.isEmpty()
        && QMimeDatabase().mimeTypeForFile(request.filePath).name().startsWith(u"video/")) {
        new LoopFirstFrame(request, context, std::move(done));
        return;
    }
    auto *watcher = new QFutureWatcher<QImage>(context);
    QObject::connect(watcher, &QFutureWatcher<QImage>::finished, watcher,
                     [watcher, done = std::move(done)] {
                         done(watcher->result());
                         watcher->deleteLater();
                     });
    watcher->setFuture(QtConcurrent::run([request] { return readThumbnail(request); }));
}

} // namespace brivel
