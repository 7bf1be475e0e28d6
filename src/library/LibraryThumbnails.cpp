// SPDX-License-Identifier: MIT
#include "library/LibraryThumbnails.h"

#include "platform/thumbnails/Thumbnailing.h"

#include <QPointer>

namespace brivel {

LibraryThumbnails::LibraryThumbnails(Thumbnailing &thumbnailer, QObject *parent)
    : QObject(parent)
    , m_thumbnailer(thumbnailer)
{
}

std::optional<QImage> LibraryThumbnails::image(const LibraryItem &item, const QString &filePath)
{
    const auto cached = m_images.constFind(item.id);
    if (cached != m_images.constEnd())
        return *cached;
    if (m_pending.contains(item.id))
        return std::nullopt;
    m_pending.insert(item.id);
    // Backgrounds are wide; everything else is drawn in a square.
    const QSizeF maximum = item.isBackground() ? QSizeF(560, 280) : QSizeF(280, 280);
    m_thumbnailer.makeThumbnail(
        ThumbnailRequest{filePath, maximum, 2}, this,
        [this, id = item.id](const QImage &picture) { store(id, picture); });
    return std::nullopt;
}

void LibraryThumbnails::store(const QString &id, const QImage &image)
{
    m_pending.remove(id);
    if (image.isNull())
        return;
    // A piece replaced under the same id arrives again: it becomes the newest, stored once.
    if (m_images.contains(id))
        m_order.removeOne(id);
    m_images.insert(id, image);
    m_order.append(id);
    // Evicted by age of storing, not of use: the oldest stored goes whatever was shown lately.
    while (m_order.size() > kCapacity)
        m_images.remove(m_order.takeFirst());
    Q_EMIT imagesChanged();
}

} // namespace brivel
