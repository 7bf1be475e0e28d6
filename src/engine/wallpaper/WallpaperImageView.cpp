// SPDX-License-Identifier: MIT
#include "engine/wallpaper/WallpaperImageView.h"

#include <QPainter>

namespace brivel {

WallpaperImageView::WallpaperImageView(std::optional<WallpaperImageCache::Entry> entry,
                                       QSizeF displaySize, QWidget *parent)
    : QWidget(parent)
    , m_entry(std::move(entry))
    , m_displaySize(displaySize)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WallpaperImageView::setEntry(std::optional<WallpaperImageCache::Entry> entry)
{
    const auto imageKey = [](const std::optional<WallpaperImageCache::Entry> &e) {
        return e && e->image ? e->image->cacheKey() : 0;
    };
    if (imageKey(entry) == imageKey(m_entry) && entry.has_value() == m_entry.has_value())
        return;
    m_entry = std::move(entry);
    m_scaled = {};
    update();
}

void WallpaperImageView::setDisplaySize(QSizeF size)
{
    if (size == m_displaySize)
        return;
    m_displaySize = size;
    m_scaled = {};
    update();
}

void WallpaperImageView::paintEvent(QPaintEvent *)
{
    if (!m_entry || !m_entry->image || m_entry->image->isNull() || m_displaySize.isEmpty())
        return;
    QRectF frame(QPointF(0, 0), m_displaySize);
    frame.moveCenter(QRectF(rect()).center());

    // Stretched, not cropped: the cache's pictures are already aspect-filled to the display, and
    // the scaler may hand back one row or column more than asked. Scaling a picture of several
    // million pixels on every paint would make a brush wipe stutter, so the scaled copy is kept
    // for as long as the device size stays the same.
    const qreal ratio = devicePixelRatioF();
    const QSize deviceSize = (m_displaySize * ratio).toSize();
    if (m_scaled.size() != deviceSize) {
        m_scaled = QPixmap::fromImage(m_entry->image->scaled(deviceSize, Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation));
    }
    m_scaled.setDevicePixelRatio(ratio);
    QPainter painter(this);
    painter.drawPixmap(frame.topLeft(), m_scaled);
}

} // namespace brivel
