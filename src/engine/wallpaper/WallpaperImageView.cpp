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
    update();
}

void WallpaperImageView::setDisplaySize(QSizeF size)
{
    if (size == m_displaySize)
        return;
    m_displaySize = size;
    update();
}

void WallpaperImageView::paintEvent(QPaintEvent *)
{
    if (!m_entry || !m_entry->image || m_entry->image->isNull() || m_displaySize.isEmpty())
        return;
    QRectF frame(QPointF(0, 0), m_displaySize);
    frame.moveCenter(QRectF(rect()).center());

    // Stretched, not cropped: the cache's pictures are already aspect-filled to the display, and
    // the scaler may hand back one row or column more than asked. Stretched as it is drawn, and
    // only over the region being painted: a scaled copy of several million pixels, made in the
    // turn the world is shown in, took tens of milliseconds (most of it the copy's fresh memory)
    // where this takes a few, and kept as much memory as the screen has pixels.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frame, *m_entry->image);
}

} // namespace brivel
