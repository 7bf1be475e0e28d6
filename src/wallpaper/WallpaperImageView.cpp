// SPDX-License-Identifier: MIT
#include "wallpaper/WallpaperImageView.h"

#include "foundation/PictureMemory.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QtConcurrent>

namespace brivel {

namespace {

// `image` stretched to `frame` with a smooth filter. The stretched copy a worker makes and the
// stretch a paint makes until it is there are drawn the same way, so both give the same pixels.
void drawStretchedWallpaper(QPainter &painter, const QRectF &frame, const QImage &image)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frame, image);
}

// `image` stretched to `size` device pixels, in the format the screen's backing store takes
// without a conversion. Any thread.
QImage stretchedWallpaper(const QImage &image, const QSize &size)
{
    QImage stretched(size, QImage::Format_ARGB32_Premultiplied);
    if (stretched.isNull())
        return {};
    QPainter painter(&stretched);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    drawStretchedWallpaper(painter, QRectF(QPointF(0, 0), QSizeF(size)), image);
    return stretched;
}

} // namespace

WallpaperImageView::WallpaperImageView(std::optional<WallpaperImageCache::Entry> entry,
                                       QSizeF displaySize, QWidget *parent)
    : QWidget(parent)
    , m_entry(std::move(entry))
    , m_displaySize(displaySize)
    , m_stretching(new QFutureWatcher<QImage>(this))
    , m_rest(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rest->setSingleShot(true);
    m_rest->setInterval(copyRest);
    connect(m_rest, &QTimer::timeout, this, &WallpaperImageView::letGoOfCopy);
    connect(m_stretching, &QFutureWatcher<QImage>::finished, this, [this] {
        // The empty future that lets go of a finished job's copy ends at once, without one.
        if (m_stretching->future().resultCount() == 0)
            return;
        // Kept only while it still fits: the picture or the size may have changed meanwhile.
        const QImage stretched = m_stretching->result();
        if (stretched.size() == m_stretchingFor && m_stretchingFor == deviceSize()) {
            m_stretched = stretched;
            m_rest->start();
        }
        m_stretchingFor = {};
    });
    stretchAhead();
}

void WallpaperImageView::letGoOfCopy()
{
    m_rest->stop();
    if (m_stretched.isNull())
        return;
    m_stretched = {};
    // The finished job holds the copy too (one under way is left to make the next).
    if (m_stretchingFor.isEmpty())
        m_stretching->setFuture(QFuture<QImage>());
    // A screen-sized buffer, which the allocator would otherwise keep for a later picture.
    returnFreedPictureMemory();
}

void WallpaperImageView::setEntry(std::optional<WallpaperImageCache::Entry> entry)
{
    const auto imageKey = [](const std::optional<WallpaperImageCache::Entry> &e) {
        return e && e->image ? e->image->cacheKey() : 0;
    };
    if (imageKey(entry) == imageKey(m_entry) && entry.has_value() == m_entry.has_value())
        return;
    m_entry = std::move(entry);
    m_stretched = {};
    stretchAhead();
    update();
}

void WallpaperImageView::setDisplaySize(QSizeF size)
{
    if (size == m_displaySize)
        return;
    m_displaySize = size;
    m_stretched = {};
    stretchAhead();
    update();
}

QSize WallpaperImageView::deviceSize() const
{
    // Before the view is on a screen, the primary screen's ratio: the paint asks again.
    return (m_displaySize * devicePixelRatioF()).toSize();
}

void WallpaperImageView::stretchAhead()
{
    m_stretchingFor = {};
    if (!m_entry || !m_entry->image || m_entry->image->isNull() || m_displaySize.isEmpty()
        || m_entry->image->size() == deviceSize())
        return;
    // A copy the size of the screen is tens of milliseconds to make, most of it its fresh
    // memory: a worker makes it, and paints stretch the picture themselves until it is there.
    m_stretchingFor = deviceSize();
    m_stretching->setFuture(
        QtConcurrent::run(stretchedWallpaper, *m_entry->image, m_stretchingFor));
}

void WallpaperImageView::paintEvent(QPaintEvent *event)
{
    if (!m_entry || !m_entry->image || m_entry->image->isNull() || m_displaySize.isEmpty())
        return;
    QRectF frame(QPointF(0, 0), m_displaySize);
    frame.moveCenter(QRectF(rect()).center());

    // Stretched, not cropped: the scaler may hand back one row or column more than asked.
    // Stretching a picture of several million pixels on every paint would make a brush wipe or
    // the icons' repaints over it stutter, so a picture at the device size is drawn as it is
    // (through the painter's scale on a 2x screen, which the raster engine turns into a copy of
    // rows), and of any other a stretched copy is kept for as long as the device size stays.
    const QSize size = deviceSize();
    QPainter painter(this);
    // Many small pieces (the drifting washes of waiting folders above) are copied one by one:
    // each a plain copy of rows, where the whole picture through a clip of hundreds of pieces
    // goes span by span, handed out to worker threads.
    const QRegion &exposed = event->region();
    const auto eachPiece = [&painter, &exposed](const auto &draw) {
        if (exposed.rectCount() <= 1) {
            draw();
            return;
        }
        for (const QRect &piece : exposed) {
            painter.setClipRect(piece);
            draw();
        }
    };
    if (m_entry->image->size() == size) {
        eachPiece([&] { painter.drawImage(frame, *m_entry->image); });
        return;
    }
    if (m_stretched.size() == size) {
        m_stretched.setDevicePixelRatio(devicePixelRatioF());
        eachPiece([&] { painter.drawImage(frame.topLeft(), m_stretched); });
        m_rest->start();
        return;
    }
    // Without a copy, a small part (an icon repainted at rest) is stretched alone, for little
    // more than a copy of it would cost; a paint of much of the view (a wipe beginning, the
    // scene laid out again) is likely the first of many, so the copy is made again.
    const QRect painted = exposed.boundingRect();
    const bool large = qint64(painted.width()) * painted.height() * 4 >= qint64(width()) * height();
    if (m_stretchingFor != size && large) {
        m_stretched = {};
        stretchAhead();
    }
    drawStretchedWallpaper(painter, frame, *m_entry->image);
}

} // namespace brivel
