// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopItem.h"
#include "foundation/PaintedImage.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QUrl>

#include <optional>

namespace brivel {

class AppIconResolver;
class Workspace;

/// The system picture of each desktop item (the workspace's file icon), cached per URL together
/// with the content modification date it was fetched for, and fetched again when that date
/// changes. Items the workspace gives the same picture (files of one type) share one image
/// handle. `prune` keeps the cache to the items on the Desktop. Also hands the icon views the
/// program's app-icon resolver. Main thread; the workspace and the resolver must outlive it.
class DesktopIconProvider
{
public:
    DesktopIconProvider(Workspace &workspace, AppIconResolver &appIcons);
    ~DesktopIconProvider();

    /// The item's picture: the cached one while the item's content modification date equals the
    /// one it was fetched for (both absent counts as equal), else a fresh one that replaces it.
    PaintedImage icon(const DesktopItem &item);
    /// The cached picture for `url`, else the workspace's icon for the file, not cached.
    PaintedImage iconForURL(const QUrl &url);
    /// Drops the cache entries of files that are not in `items`.
    void prune(const QList<DesktopItem> &items);

    /// The resolver that gives apps their world's look.
    AppIconResolver *appIcons() const { return &m_appIcons; }

private:
    struct CachedIcon
    {
        std::optional<QDateTime> modificationDate;
        qint64 pictureKey = 0; // the workspace picture's cache key
        PaintedImage image;
    };

    PaintedImage shared(const QImage &picture);

    Workspace &m_workspace;
    QHash<QUrl, CachedIcon> m_cache;
    QHash<qint64, PaintedImage> m_shared; // by the workspace picture's cache key
    AppIconResolver &m_appIcons;
};

} // namespace brivel
