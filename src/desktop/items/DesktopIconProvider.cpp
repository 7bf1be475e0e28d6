// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopIconProvider.h"

#include "platform/files/LocalPath.h"
#include "platform/workspace/Workspace.h"

#include <algorithm>

namespace brivel {

DesktopIconProvider::DesktopIconProvider(Workspace &workspace, AppIconResolver &appIcons)
    : m_workspace(workspace)
    , m_appIcons(appIcons)
{
}

DesktopIconProvider::~DesktopIconProvider() = default;

PaintedImage DesktopIconProvider::icon(const DesktopItem &item)
{
    // Workspace lookups touch the file system and the icon theme: once per file and content
    // version, however often the grid redraws.
    if (const auto it = m_cache.constFind(item.url);
        it != m_cache.constEnd() && it->modificationDate == item.contentModificationDate)
        return it->image;
    const QImage picture = m_workspace.iconForFile(LocalPath::fromUrl(item.url));
    const PaintedImage image = shared(picture);
    m_cache.insert(item.url, CachedIcon{item.contentModificationDate, picture.cacheKey(), image});
    return image;
}

PaintedImage DesktopIconProvider::iconForURL(const QUrl &url)
{
    // Not cached: the file may not be on the Desktop, and only the Desktop's items are pruned.
    if (const auto it = m_cache.constFind(url); it != m_cache.constEnd())
        return it->image;
    return shared(m_workspace.iconForFile(LocalPath::fromUrl(url)));
}

void DesktopIconProvider::prune(const QSet<QUrl> &present)
{
    m_cache.removeIf([&present](const auto &entry) { return !present.contains(entry.key()); });
    QSet<qint64> used;
    for (const CachedIcon &cached : std::as_const(m_cache))
        used.insert(cached.pictureKey);
    m_shared.removeIf([&used](const auto &entry) { return !used.contains(entry.key()); });
}

void DesktopIconProvider::warm(QList<DesktopItem> items, qsizetype limit)
{
    if (items.size() > limit)
        items.resize(std::max<qsizetype>(limit, 0));
    m_warming = std::move(items);
    if (m_warming.isEmpty()) {
        m_warmWork.stop();
        return;
    }
    // A first look-up of a type reads the icon theme and decodes its picture: some milliseconds
    // each. A few a turn keeps every turn short; files of a known type only cost a cache look-up
    // and a content type.
    m_warmWork.start([this] {
        icon(m_warming.takeFirst());
        return !m_warming.isEmpty();
    });
}

PaintedImage DesktopIconProvider::shared(const QImage &picture)
{
    // The workspace hands every file of a type the same picture: one handle for it, so that the
    // copies made from it (scaled, framed for the world) are made once, not once per file.
    if (const auto it = m_shared.constFind(picture.cacheKey()); it != m_shared.cend())
        return *it;
    const PaintedImage image(picture);
    m_shared.insert(picture.cacheKey(), image);
    return image;
}

} // namespace brivel
